// quildo-tool reading a dictionary that another program shortens while it
// reads: the blocks that went are reported, and the program ends as usual.

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dict/builder.h"
#include "dict/dictionary.h"
#include "os/file.h"
#include "support/build_paths.h"
#include "support/process_state.h"
#include "support/temp_dir.h"

namespace quildo {
namespace {

// Some 6,000 entries: their dump is many times what a pipe holds.
std::string LargeDictionary() {
  std::vector<BuildEntry> entries;
  for (int n = 0; n < 6000; ++n) {
    char word[8];
    std::snprintf(word, sizeof word, "w%05d", n);
    entries.push_back({Text(word), Text(std::string("the translation of ") + word), Text()});
  }
  const BuildResult built = BuildDictionary(entries);
  EXPECT_TRUE(built.Ok());
  return std::string(built.Bytes.begin(), built.Bytes.end());
}

std::string ReadAll(int fd) {
  std::string out;
  char chunk[65536];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  return out;
}

// Waits until pid sleeps in a write, as a program does that writes into a
// full pipe; false only past a bound that a hang alone reaches.
bool HeldUpWriting(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!test::SleepsIn(pid, SYS_write)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The dump writes into a pipe that is not read until the file has been
// cut to its first block: by then the program, held up by the full pipe,
// has opened the file and read only its first blocks. It reads the rest
// from pages that have no bytes behind them any more.
TEST(CutFile, ADumpGoesOnPastBlocksCutFromTheFileMeanwhile) {
  test::TempDir dir;
  const std::string path = dir.File("large.dic");
  test::WriteBytes(path, LargeDictionary());
  Dictionary opened;
  opened.Init(Text(path));
  const std::uint16_t indexSize = opened.IndexSize();
  const std::uint16_t blockSize = opened.BlockSize();
  ASSERT_GT(opened.IndexCount(), 100);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const std::string tool = test::BinDir() + "/quildo-tool";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(tool.c_str(), "quildo-tool", "dump", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(out[1]);
  // The first bytes come once the file is open; the pipe then fills.
  char first = 0;
  ASSERT_EQ(::read(out[0], &first, 1), 1);
  const bool held = HeldUpWriting(child);
  if (!held) ::kill(child, SIGKILL);
  ASSERT_TRUE(held) << "the dump never filled the pipe";
  os::File file;
  ASSERT_EQ(file.Open(path, os::FileAccess::ReadWrite), 0);
  // Header, index area and the first block stay.
  ASSERT_EQ(file.Truncate(256u + indexSize + blockSize), 0);
  const std::string text = first + ReadAll(out[0]);
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The first block whole, the last one reported as gone.
  EXPECT_NE(text.find("word \"w00001\""), std::string::npos);
  const std::string lastBlock = "(index position " + std::to_string(opened.IndexCount()) + ")\n";
  EXPECT_NE(text.find(lastBlock + "  not whole in the file\n"), std::string::npos) << text.substr(text.size() - 300);
}

}  // namespace
}  // namespace quildo
