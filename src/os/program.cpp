/*
 * Finds the running executable through /proc and sets how the process takes SIGXFSZ.
 */
#include "os/program.h"

#include <unistd.h>

#include <csignal>

#include <array>

namespace quildo::os {

std::string ProgramPath() {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // A full buffer may hold a cut-off path, so it counts as failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace quildo::os
