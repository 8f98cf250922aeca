// The files that quildo-tool export and ganvix12 --write write by name, run
// as the programs: whatever the name is (a file, a link, a FIFO, a device, a
// folder), the file it means gets the new text or the write is refused, and
// nothing else in the folder changes.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::ToolRun;

enum class Writer { Export, ConfigWrite };

std::string_view NameOf(Writer writer) { return writer == Writer::Export ? "Export" : "Ganvix12Write"; }
// For the names of the test cases.
void PrintTo(Writer writer, std::ostream* out) { *out << NameOf(writer); }

// The device numbers of /dev/null, for a device of the test's own.
constexpr unsigned kNullMajor = 1;
constexpr unsigned kNullMinor = 3;

class WrittenFile : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    if (GetParam() != Writer::Export) return;
    const ToolRun made = test::RunTool({"import", words()}, "apple\tりんご\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }

  ToolRun WriteTo(const std::string& path) const {
    if (GetParam() == Writer::Export) return test::RunTool({"export", words(), path});
    return test::RunProgram("ganvix12", {"--write", path, "1", "2", "3", "4", "--allow-missing", "a.dic"});
  }

  // What WriteTo writes.
  std::string Written() const {
    return GetParam() == Writer::Export ? "apple\tりんご\n" : "5\r\n0\r\n1 2 3 4\r\na.dic\r\n";
  }

  std::string file(const std::string& name) const { return dir_.File(name); }

  // Every name below the folder, links not followed.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.path())) {
      names.insert(e.path().lexically_relative(dir_.path()).string());
    }
    return names;
  }

 private:
  std::string words() const { return dictionaries_.File("words.dic"); }

  test::TempDir dir_;
  test::TempDir dictionaries_;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode;
}

// Reads fd until every writer has closed it.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return text;
    }
  }
}

std::string LinkText(const std::string& path) {
  std::error_code error;
  return std::filesystem::read_symlink(path, error).string();
}

// The old content of a file beside the target that has the name a careless
// writer would give its temporary file.
constexpr std::string_view kNeighbour = "mine";

TEST_P(WrittenFile, AReplacedFileKeepsItsModeAndItsNeighbours) {
  test::WriteBytes(file("out"), "old");
  ASSERT_EQ(::chmod(file("out").c_str(), 0600), 0);
  test::WriteBytes(file("out.tmp"), kNeighbour);
  const ToolRun run = WriteTo(file("out"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(file("out")), Written());
  EXPECT_EQ(ModeOf(file("out")), S_IFREG | 0600);
  EXPECT_EQ(test::ReadBytes(file("out.tmp")), kNeighbour);
  EXPECT_EQ(Names(), (std::set<std::string>{"out", "out.tmp"}));
}

TEST_P(WrittenFile, AReplacedFileKeepsItsOwner) {
  test::WriteBytes(file("out"), "old");
  constexpr uid_t kOther = 4321;
  if (::chown(file("out").c_str(), kOther, kOther) != 0) GTEST_SKIP() << "files cannot be given to another user here";
  const ToolRun run = WriteTo(file("out"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(test::ReadBytes(file("out")), Written());
  struct stat st {};
  ASSERT_EQ(::stat(file("out").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kOther);
  EXPECT_EQ(st.st_gid, kOther);
}

// Each link's text is relative to its own folder, so following the chain
// from the working folder would miss the target.
TEST_P(WrittenFile, AChainOfLinksStaysAndTheFileAtItsEndIsReplaced) {
  std::filesystem::create_directories(file("sub"));
  std::filesystem::create_directories(file("real"));
  test::WriteBytes(file("real/target"), "old");
  ASSERT_EQ(::chmod(file("real/target").c_str(), 0600), 0);
  std::filesystem::create_symlink("sub/hop", file("link"));
  std::filesystem::create_symlink("../real/target", file("sub/hop"));
  const ToolRun run = WriteTo(file("link"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinkText(file("link")), "sub/hop");
  EXPECT_EQ(LinkText(file("sub/hop")), "../real/target");
  EXPECT_EQ(test::ReadBytes(file("real/target")), Written());
  EXPECT_EQ(ModeOf(file("real/target")), S_IFREG | 0600);
  EXPECT_EQ(Names(), (std::set<std::string>{"link", "sub", "sub/hop", "real", "real/target"}));
}

TEST_P(WrittenFile, ADanglingLinkGetsItsTargetMade) {
  std::filesystem::create_directories(file("real"));
  std::filesystem::create_symlink("real/new", file("link"));
  const ToolRun run = WriteTo(file("link"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(LinkText(file("link")), "real/new");
  EXPECT_EQ(test::ReadBytes(file("real/new")), Written());
  EXPECT_EQ(Names(), (std::set<std::string>{"link", "real", "real/new"}));
}

// The test holds the FIFO open for writing too, so that neither its reader
// nor the program waits for the other end, and the reader sees the end only
// once that is closed after the program ended.
TEST_P(WrittenFile, AFifoIsWrittenAsItIs) {
  const std::string fifo = file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int holder = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  const int readEnd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readEnd, 0);
  std::string received;
  std::thread reader([&] { received = ReadToEnd(readEnd); });
  const ToolRun run = WriteTo(fifo);
  ::close(holder);
  reader.join();
  ::close(readEnd);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(received, Written());
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(Names(), std::set<std::string>{"pipe"});
}

TEST_P(WrittenFile, ACharacterDeviceIsWrittenAsItIs) {
  const std::string device = file("null");
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(kNullMajor, kNullMinor)) != 0) {
    GTEST_SKIP() << "devices cannot be made here";
  }
  const int probe = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) GTEST_SKIP() << "devices cannot be opened in this folder";
  ::close(probe);
  const ToolRun run = WriteTo(device);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  struct stat st {};
  ASSERT_EQ(::lstat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(kNullMajor, kNullMinor));
  EXPECT_EQ(Names(), std::set<std::string>{"null"});
}

TEST_P(WrittenFile, AFolderIsRefusedAndLosesNothing) {
  std::filesystem::create_directories(file("folder"));
  test::WriteBytes(file("folder/kept"), kNeighbour);
  test::WriteBytes(file("folder.tmp"), kNeighbour);
  const ToolRun run = WriteTo(file("folder"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(test::IsOneLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("Is a directory"), std::string::npos) << run.err;
  EXPECT_EQ(test::ReadBytes(file("folder/kept")), kNeighbour);
  EXPECT_EQ(test::ReadBytes(file("folder.tmp")), kNeighbour);
  EXPECT_EQ(Names(), (std::set<std::string>{"folder", "folder/kept", "folder.tmp"}));
}

TEST_P(WrittenFile, ALoopOfLinksIsRefusedAndLosesNothing) {
  std::filesystem::create_symlink("second", file("first"));
  std::filesystem::create_symlink("first", file("second"));
  const ToolRun run = WriteTo(file("first"));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(test::IsOneLine(run.err)) << run.err;
  EXPECT_NE(run.err.find("Too many levels of symbolic links"), std::string::npos) << run.err;
  EXPECT_EQ(LinkText(file("first")), "second");
  EXPECT_EQ(LinkText(file("second")), "first");
  EXPECT_EQ(Names(), (std::set<std::string>{"first", "second"}));
}

// ganvix12 is built only with Qt.
#ifdef QUILDO_TEST_GANVIX12
constexpr Writer kWriters[] = {Writer::Export, Writer::ConfigWrite};
#else
constexpr Writer kWriters[] = {Writer::Export};
#endif

INSTANTIATE_TEST_SUITE_P(Programs, WrittenFile, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& param) {
                           return std::string(NameOf(param.param));
                         });

}  // namespace
}  // namespace quildo
