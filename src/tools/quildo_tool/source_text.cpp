#include "tools/quildo_tool/source_text.h"

#include <cstring>

namespace quildo::tool {

namespace {

std::string Reason(int error) { return std::string("cannot read: ") + std::strerror(error); }

}  // namespace

bool ReadSourceOperand(const std::string& name, const Terminal& terminal, std::string& source) {
  const bool standardInput = name == kStandardInput;
  const int error = sources::ReadToEnd(name, source);
  if (error == 0) return true;
  terminal.Complain((standardInput ? std::string("standard input") : name) + ": " + Reason(error));
  return false;
}

}  // namespace quildo::tool
