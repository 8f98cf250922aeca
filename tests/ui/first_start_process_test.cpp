// A start from the desktop with no list of dictionaries, run as the desktop
// entry runs it, in a fresh home: the program lays out as an install does
// (its folder, the configurator beside it, the samples), the system's data
// folder holds a dictd dictionary and the home a StarDict one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "tools/source_fixtures.h"
#include "tools/tool_runner.h"

namespace quildo::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kHangLimit{30};
constexpr std::string_view kFirstStartLine = "first start ";
constexpr std::string_view kNoListBoxLine = "message box QUILDO起動条件: データファイルが指定されてないの";

class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.File("bin"));
    fs::create_directories(dir_.File("samples"));
    fs::create_directories(dir_.File("system/dictd"));
    fs::create_directories(dir_.File("home/.stardict/dic/tiny"));
    fs::copy_file(test::BinDir() + "/quildo", program_);
    fs::copy_file(test::BinDir() + "/ganvix12", dir_.File("bin/ganvix12"));
    for (const char* sample : {"english-japanese.dic", "english-japanese-extra.dic"}) {
      fs::copy_file(test::SamplesDir() + "/" + sample, dir_.File("samples/") + sample);
    }
    test::WriteDictd(dir_.File("system/dictd/small"), {{"quokka", "quokka\n  a small wallaby\n"}}, false);
    test::WriteStarDict(dir_.File("home/.stardict/dic/tiny/tiny"), {{"zebu", "a humped ox"}}, {});
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUILDO_TEST_ANSWER_BOXES", "1", 1);
    setenv("HOME", dir_.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", dir_.File("system").c_str(), 1);
  }

  std::string ConfigPath() const { return dir_.File("config/quildo/QUILDO.CFG"); }
  std::string Imported(const std::string& name) const { return dir_.File("data/quildo/") + name + ".dic"; }

  test::TempDir dir_;
  std::string program_ = dir_.File("bin/quildo");
};

bool HasLineStartingWith(const std::string& err, std::string_view start) {
  return err.starts_with(start) || err.find("\n" + std::string(start)) != std::string::npos;
}

// From a terminal the start ends as it always did, with its boxes and exit
// code 1, and writes nothing. From the desktop the dialog names what it
// found; its default choice imports the two foreign dictionaries, writes
// the list through the configurator and opens the window, which then waits
// for its user.
TEST_F(FirstStart, FromTheDesktopTheDictionariesOfTheSystemBecomeTheList) {
  const test::ToolRun terminal = test::RunProgramFile(program_, {}, kHangLimit);
  EXPECT_EQ(terminal.exitCode, 1) << terminal.err;
  EXPECT_TRUE(HasLineStartingWith(terminal.err, kNoListBoxLine)) << terminal.err;
  EXPECT_FALSE(HasLineStartingWith(terminal.err, kFirstStartLine)) << terminal.err;
  EXPECT_FALSE(fs::exists(ConfigPath()));
  EXPECT_FALSE(fs::exists(dir_.File("data/quildo")));

  const test::ToolRun run = test::RunProgramFileUntilWaiting(program_, {"--desktop"}, kHangLimit);
  EXPECT_TRUE(run.waitedForInput) << "the window should be open: " << run.err;
  EXPECT_TRUE(HasLineStartingWith(run.err, kFirstStartLine)) << run.err;
  for (const char* name : {"english-japanese (", "small (dictd)", "tiny (StarDict)"}) {
    EXPECT_NE(run.err.find(name), std::string::npos) << name << " in " << run.err;
  }
  EXPECT_FALSE(HasLineStartingWith(run.err, kNoListBoxLine)) << run.err;

  const std::string list = test::ReadBytes(ConfigPath());
  std::vector<std::string> names;
  for (const std::string& file : {dir_.File("samples/english-japanese-extra.dic"),
                                  dir_.File("samples/english-japanese.dic"), Imported("small"), Imported("tiny")}) {
    names.push_back(file);
    EXPECT_NE(list.find(file + "\r\n"), std::string::npos) << file << " in " << list;
  }
  EXPECT_LT(list.find(names[0]), list.find(names[2])) << "the samples first: " << list;

  const test::ToolRun quokka = test::RunTool({"lookup", "quokka", Imported("small")});
  EXPECT_NE(quokka.out.find("a small wallaby"), std::string::npos) << quokka.out << quokka.err;
  const test::ToolRun zebu = test::RunTool({"lookup", "zebu", Imported("tiny")});
  EXPECT_NE(zebu.out.find("a humped ox"), std::string::npos) << zebu.out << zebu.err;

  // The next start reads that list and asks nothing.
  const test::ToolRun again = test::RunProgramFileUntilWaiting(program_, {"--desktop"}, kHangLimit);
  EXPECT_TRUE(again.waitedForInput) << again.err;
  EXPECT_FALSE(HasLineStartingWith(again.err, kFirstStartLine)) << again.err;
}

}  // namespace
}  // namespace quildo::ui
