#include "app/configurator.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace quildo::app {
namespace {

// How long a configurator may take to end on SIGTERM before it is killed.
constexpr std::chrono::milliseconds kStopGrace{2000};
constexpr std::chrono::milliseconds kStopPoll{10};

// Waits until the process has ended, leaving it unreaped.
void WaitForEnd(pid_t pid) {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
}

bool HasEnded(pid_t pid) {
  siginfo_t info{};
  // With WNOHANG the call also returns 0 while the child still runs; si_pid then stays 0, which
  // tells the two cases apart.
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

void Reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::vector<std::string> ConfiguratorArguments(const Settings& settings, const WindowBox& box) {
  std::vector<std::string> arguments = {settings.HomeDir.str() + std::string(kConfiguratorName),
                                        ConfigFilePath(settings),
                                        std::to_string(box.X),
                                        std::to_string(box.Y),
                                        std::to_string(box.Width),
                                        std::to_string(box.Height)};
  if (settings.LexFromCommandLine) {
    arguments.emplace_back(kConfiguratorNamesMark);
    const LexIndex count = std::min<std::int32_t>(settings.LexCount, kLexSlots);
    for (LexIndex slot = 1; slot <= count; ++slot) arguments.push_back(settings.LexFile(slot).str());
  }
  return arguments;
}

std::vector<std::string> ConfiguratorWriteArguments(const Settings& settings, const std::vector<std::string>& names) {
  std::vector<std::string> arguments = {settings.HomeDir.str() + std::string(kConfiguratorName),
                                        std::string(kConfiguratorWriteOption),
                                        ConfigFilePath(settings),
                                        "0",
                                        "0",
                                        "0",
                                        "0",
                                        std::string(kConfiguratorIncrementalOption),
                                        std::string(kConfiguratorNamesMark)};
  arguments.insert(arguments.end(), names.begin(), names.end());
  return arguments;
}

int WriteConfigWithConfigurator(const Settings& settings, const std::vector<std::string>& names) {
  const std::vector<std::string> arguments = ConfiguratorWriteArguments(settings, names);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ConfiguratorRun::Run(const Settings& settings, const WindowBox& box) {
  const std::vector<std::string> arguments = ConfiguratorArguments(settings, box);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  {
    // Spawning and storing the pid under one lock leaves Stop no gap: it either prevents the start
    // or finds the pid.
    const std::lock_guard lock(mutex_);
    if (stopped_) return ECANCELED;
    const int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) return error;
    pid_ = pid;
  }
  // Waits unlocked, or Stop could not get in to signal the child.
  WaitForEnd(pid);
  {
    const std::lock_guard lock(mutex_);
    // Cleared before reaping, as the unreaped child still reserves its pid.
    pid_ = 0;
  }
  Reap(pid);
  return 0;
}

void ConfiguratorRun::Stop() {
  const std::lock_guard lock(mutex_);
  stopped_ = true;
  if (pid_ == 0) return;
  ::kill(pid_, SIGTERM);
  // At most 200 polls of 10 ms, with the lock held so that Run cannot reap meanwhile.
  for (auto waited = std::chrono::milliseconds{0}; waited < kStopGrace; waited += kStopPoll) {
    if (HasEnded(pid_)) return;
    std::this_thread::sleep_for(kStopPoll);
  }
  ::kill(pid_, SIGKILL);
}

}  // namespace quildo::app
