// quildo-tool run as a program on files and folders it may not write, a
// journal it may not read, a full disk and a system whose CP932 converter
// cannot be opened: each ends with exit code 2 and one line that names the
// file and the system's reason, and the dictionary keeps its bytes.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::IsOneLine;
using test::RunTool;
using test::ToolRun;

constexpr uid_t kNobody = 65534;
const char* const kSetpriv = "/usr/bin/setpriv";

// The arguments of an edit command: delete takes no translation.
std::vector<std::string> EditArguments(const std::string& command, const std::string& path, const std::string& word) {
  std::vector<std::string> arguments{command, path, word};
  if (command != "delete") arguments.push_back("x");
  return arguments;
}

// File modes do not bind the superuser: run as it, the tool runs as nobody.
bool RunsAsSuperuser() { return geteuid() == 0; }

// quildo-tool as a user whom the files' modes bind.
ToolRun RunBound(const std::vector<std::string>& arguments) {
  if (!RunsAsSuperuser()) return RunTool(arguments);
  std::vector<std::string> wrapped{"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                   "--clear-groups", test::BinDir() + "/quildo-tool"};
  wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
  return test::RunProgramFile(kSetpriv, wrapped, std::chrono::seconds(60));
}

using test::ScopedVariable;

class AccessFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunsAsSuperuser() && access(kSetpriv, X_OK) != 0) GTEST_SKIP() << "setpriv is needed to drop the superuser";
  }
  void TearDown() override {
    // Modes the test took away go back, so that the folder can be removed.
    chmod(dir_.path().c_str(), 0700);
  }

  // A dictionary with one entry, "a", that the bound user owns.
  void Create() {
    ASSERT_EQ(RunTool({"create", dict()}).exitCode, 0);
    ASSERT_EQ(RunTool({"add", dict(), "a", "x"}).exitCode, 0);
    GiveToBoundUser(dir_.path());
    GiveToBoundUser(dict());
  }
  static void GiveToBoundUser(const std::string& path) {
    if (!RunsAsSuperuser()) return;
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
  static void SetMode(const std::string& path, mode_t mode) { ASSERT_EQ(chmod(path.c_str(), mode), 0) << path; }

  // Each edit command fails with exit code 2, says `says` on one line and
  // leaves the dictionary as it was, with no journal beside it.
  void ExpectEveryEditFails(const std::string& says) {
    const std::string before = test::ReadBytes(dict());
    for (const char* command : {"add", "delete", "modify"}) {
      const ToolRun r = RunBound(EditArguments(command, dict(), "a"));
      EXPECT_EQ(r.exitCode, 2) << command << ": " << r.err;
      EXPECT_EQ(r.out, "") << command;
      EXPECT_TRUE(IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    }
    EXPECT_TRUE(test::ReadBytes(dict()) == before);
  }

  std::string dict() const { return dir_.File("words.dic"); }
  std::string journal() const { return dict() + "-journal"; }
  const test::TempDir& dir() const { return dir_; }

 private:
  test::TempDir dir_;
};

TEST_F(AccessFailures, AFileThatMayOnlyBeReadExitsTwo) {
  Create();
  SetMode(dict(), 0444);
  ExpectEveryEditFails(dict() + ": cannot be edited: the file cannot be opened for writing: Permission denied");
}

TEST_F(AccessFailures, AFolderThatMayNotBeWrittenNamesTheJournal) {
  Create();
  SetMode(dir().path(), 0555);
  ExpectEveryEditFails("its journal " + journal() + " could not be made: Permission denied; " + dict() +
                       " was left as it was");
  EXPECT_FALSE(std::filesystem::exists(journal()));
}

// A journal that cannot be opened may be one that an edit cut short left:
// no edit may build on the file, and the journal is named, not guessed at.
TEST_F(AccessFailures, AJournalThatMayNotBeReadNamesTheJournal) {
  Create();
  test::WriteBytes(journal(), "QUILDOJ1");
  SetMode(journal(), 0);
  ExpectEveryEditFails(dict() + ": cannot be edited: its journal " + journal() +
                       " could not be read or rolled back: Permission denied");
  EXPECT_TRUE(std::filesystem::exists(journal()));
}

// A small file system of its own, which only the superuser may mount.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
      GTEST_SKIP() << "cannot mount a small file system: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount(dir_.path().c_str());
  }
  // Takes the room that is left.
  void Fill() const {
    std::ofstream filler(file("filler"), std::ios::binary);
    const std::string chunk(4096, 'f');
    while (filler.write(chunk.data(), chunk.size())) filler.flush();
  }
  std::string file(const char* name) const { return dir_.File(name); }

 private:
  test::TempDir dir_;
  bool mounted_ = false;
};

TEST_F(FullDisk, EveryCommandThatWritesExitsTwo) {
  const std::string dict = file("words.dic");
  ASSERT_EQ(RunTool({"create", dict, "--index-size", "1024"}).exitCode, 0);
  ASSERT_EQ(RunTool({"add", dict, "a", "x"}).exitCode, 0);
  Fill();
  const std::string before = test::ReadBytes(dict);
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"add", dict, "b", "y"}, "its journal " + dict + "-journal could not be made: No space left on device"},
      {{"delete", dict, "a"}, "its journal " + dict + "-journal could not be made: No space left on device"},
      {{"modify", dict, "a", "y"}, "its journal " + dict + "-journal could not be made: No space left on device"},
      {{"create", file("new.dic")}, file("new.dic") + ": cannot create the file: No space left on device"},
      {{"repair", dict, file("new.dic")}, file("new.dic") + ": cannot create the file: No space left on device"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments[0] << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const ToolRun imported = RunTool({"import", file("new.dic")}, "b\ty\n");
  EXPECT_EQ(imported.exitCode, 2) << imported.err;
  EXPECT_NE(imported.err.find("No space left on device"), std::string::npos) << imported.err;
  EXPECT_FALSE(std::filesystem::exists(file("new.dic")));
  EXPECT_TRUE(test::ReadBytes(dict) == before);
}

// The C library loads the code page's converter from a module file when it
// is first asked for; a library put in front of it makes that fail, as an
// open of the module that fails does.
class NoConverter : public ::testing::Test {
 protected:
  ToolRun Run(const std::vector<std::string>& arguments, const std::optional<std::string>& input = std::nullopt) {
    const ScopedVariable preload("LD_PRELOAD", QUILDO_NO_ICONV_LIBRARY);
    // A sanitized tool wants its runtime first among the libraries.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const ScopedVariable order("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
    return RunTool(arguments, input);
  }
  std::string file(const char* name) const { return dir_.File(name); }

 private:
  test::TempDir dir_;
};

TEST_F(NoConverter, AnEditSaysThatTheConverterCannotBeOpened) {
  const std::string dict = file("words.dic");
  ASSERT_EQ(RunTool({"create", dict}).exitCode, 0);
  const std::string before = test::ReadBytes(dict);
  for (const char* command : {"add", "delete", "modify"}) {
    const ToolRun r = Run(EditArguments(command, dict, "テ"));
    EXPECT_EQ(r.exitCode, 2) << command;
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("the word \"テ\" cannot be converted to CP932: the system's converter between UTF-8 and "
                         "CP932"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cannot be opened: iconv_open: Invalid argument"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(test::ReadBytes(dict) == before);
  // Nothing needs converting in an ASCII word.
  EXPECT_EQ(Run({"add", dict, "cat", "neko"}).exitCode, 0);
}

TEST_F(NoConverter, AnImportStopsBeforeItLeavesEveryEntryOut) {
  const ToolRun r = Run({"import", file("words.dic")}, "ネコ\t猫\n");
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsOneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("cannot be opened: iconv_open: Invalid argument; " + file("words.dic") + " was not written"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(file("words.dic")));
}

}  // namespace
}  // namespace quildo
