#pragma once

#include <string>

#include "tools/import/source_input.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// The name that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// Reads the whole file name, or standard input for kStandardInput, to its
// end whatever size the file system gives it.
// Complains and returns false when it cannot be read.
bool ReadSourceOperand(const std::string& name, const Terminal& terminal, std::string& source);

}  // namespace quildo::tool
