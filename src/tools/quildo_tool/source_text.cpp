#include "tools/quildo_tool/source_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os/file.h"

namespace quildo::tool {

namespace {

int ReadStandardInput(std::string& source) {
  char buffer[64 * 1024];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
    if (source.size() + n > kMaxSourceBytes) return EFBIG;
    source.append(buffer, n);
    if (n < sizeof buffer) return std::ferror(stdin) != 0 ? EIO : 0;
  }
}

std::string Reason(int error) {
  if (error == EFBIG) return "larger than " + std::to_string(kMaxSourceBytes / (1024 * 1024)) + " MiB";
  return std::string("cannot read: ") + std::strerror(error);
}

}  // namespace

bool ReadSourceOperand(const std::string& name, const Terminal& terminal, std::string& source) {
  const bool standardInput = name == kStandardInput;
  const int error = standardInput ? ReadStandardInput(source) : os::ReadWholeFile(name, kMaxSourceBytes, source);
  if (error == 0) return true;
  terminal.Complain((standardInput ? std::string("standard input") : name) + ": " + Reason(error));
  return false;
}

}  // namespace quildo::tool
