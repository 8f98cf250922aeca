#include "support/process_state.h"

#include <sys/syscall.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <span>
#include <string>

#include "support/temp_dir.h"

namespace quildo::test {

namespace {

// The calls an event loop sleeps in; which exist depends on the machine.
constexpr std::array kWaitCalls = {
    long{SYS_ppoll},        long{SYS_pselect6}, long{SYS_epoll_pwait},
#ifdef SYS_poll
    long{SYS_poll},
#endif
#ifdef SYS_select
    long{SYS_select},
#endif
#ifdef SYS_epoll_wait
    long{SYS_epoll_wait},
#endif
#ifdef SYS_epoll_pwait2
    long{SYS_epoll_pwait2},
#endif
};

std::string TaskDir(pid_t pid, pid_t tid) { return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid); }

// The state letter of a thread's stat line, which stands after its name in
// parentheses; the name may hold blanks and parentheses itself.
char StateOf(const std::string& taskDir) {
  const std::string stat = ReadBytes(taskDir + "/stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// The number of the system call a thread is in; kNoCall when it runs or
// sleeps outside one, kUntold where /proc does not say.
constexpr long kNoCall = -1;
constexpr long kUntold = -2;
long CallOf(const std::string& taskDir) {
  const std::string line = ReadBytes(taskDir + "/syscall");
  if (line.empty()) return kUntold;
  if (std::isdigit(static_cast<unsigned char>(line[0])) == 0) return kNoCall;  // "running" or -1
  return std::stol(line);
}

bool SleepsInOneOf(pid_t pid, pid_t tid, std::span<const long> calls) {
  const std::string dir = TaskDir(pid, tid);
  if (StateOf(dir) != 'S') return false;
  const long call = CallOf(dir);
  return call == kUntold || std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

bool WaitsForInput(pid_t pid) {
  if (!SleepsInOneOf(pid, pid, kWaitCalls)) return false;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    if (StateOf(task.path().string()) != 'S') return false;
  }
  return !error;
}

bool Ended(pid_t pid) {
  const char state = StateOf(TaskDir(pid, pid));
  return state == 'Z' || state == 'X' || state == '?';
}

bool SleepsIn(pid_t pid, long call) { return SleepsInOneOf(pid, pid, std::span<const long>(&call, 1)); }

}  // namespace quildo::test
