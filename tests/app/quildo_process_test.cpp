// The desktop program as a process on the offscreen platform: which
// dictionary files it holds open tells which names it took, from its
// command line or from the settings file it found.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/temp_dir.h"

extern char** environ;

namespace quildo::test {
namespace {

constexpr auto kOpenWait = std::chrono::seconds(10);

// quildo started with the arguments, its user configuration folder `configHome`;
// ended (SIGTERM) when the object goes.
class QuildoProcess {
 public:
  QuildoProcess(const std::vector<std::string>& arguments, const std::string& configHome) {
    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + configHome};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry(*e);
      if (!entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("XDG_CONFIG_HOME="))
        environment.push_back(entry);
    }
    const std::string program = BinDir() + "/quildo";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~QuildoProcess() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  QuildoProcess(const QuildoProcess&) = delete;
  QuildoProcess& operator=(const QuildoProcess&) = delete;

  bool Started() const { return pid_ != 0; }

  // The files the process holds open.
  std::set<std::string> OpenFiles() const {
    std::set<std::string> files;
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
      const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
      if (!error) files.insert(target);
    }
    return files;
  }

  // Waits until every one of paths is open.
  bool Holds(const std::vector<std::string>& paths) const {
    const auto deadline = std::chrono::steady_clock::now() + kOpenWait;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::set<std::string> open = OpenFiles();
      if (std::all_of(paths.begin(), paths.end(), [&](const std::string& p) { return open.contains(p); })) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  pid_t pid_ = 0;
};

class QuildoOpens : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("my dicts"));
    std::filesystem::copy_file(SamplesDir() + "/english-japanese.dic", main_);
    std::filesystem::copy_file(SamplesDir() + "/english-japanese-extra.dic", extra_);
    std::filesystem::create_directories(dir_.File("config/quildo"));
  }
  void WriteConfig(const std::string& bytes) const { WriteBytes(dir_.File("config/quildo/QUILDO.CFG"), bytes); }
  std::string ConfigHome() const { return dir_.File("config"); }

  TempDir dir_;
  const std::string main_ = dir_.File("my dicts/main.dic");
  const std::string extra_ = dir_.File("extra.dic");
};

// A quoted name with a blank is one name.
TEST_F(QuildoOpens, EachArgumentAsOneDictionary) {
  WriteConfig("5\r\n0\r\n0 0 0 0\r\n");  // no start-up notice
  const QuildoProcess quildo({"/C", main_, extra_}, ConfigHome());
  ASSERT_TRUE(quildo.Started());
  EXPECT_TRUE(quildo.Holds({main_, extra_}));
}

// Without names on the command line, the names come from the user's
// settings file, here one written with LF line ends.
TEST_F(QuildoOpens, TheUsersSettingsFileWithLfLineEnds) {
  WriteConfig("5\n0\n0 0 0 0\n" + main_ + "\n" + extra_ + "\n");
  const QuildoProcess quildo({}, ConfigHome());
  ASSERT_TRUE(quildo.Started());
  EXPECT_TRUE(quildo.Holds({main_, extra_}));
}

}  // namespace
}  // namespace quildo::test
