// wait-for-input PID: returns once the process PID waits for input with
// nothing left to do (WaitsForInput), so that a script driving a window
// goes on when the window has handled its keys, not after a guessed time.
// Exit code 0 then; 1 when the process ended or a bound that only a hang
// reaches passed first; 2 for a bad argument.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/process_state.h"

namespace {

constexpr auto kHangLimit = std::chrono::seconds(15);

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long number = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
  if (number <= 0 || *end != '\0') {
    std::fprintf(stderr, "usage: wait-for-input PID\n");
    return 2;
  }
  const auto pid = static_cast<pid_t>(number);
  const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
  while (!quildo::test::WaitsForInput(pid)) {
    const bool ended = quildo::test::Ended(pid);
    if (ended || std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "wait-for-input: %ld %s\n", number, ended ? "ended" : "never waited for input");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}
