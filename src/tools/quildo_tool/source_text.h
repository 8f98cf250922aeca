#pragma once

#include <string>

#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// A source larger than this is refused rather than read.
inline constexpr std::size_t kMaxSourceBytes = 256 * 1024 * 1024;

// The name that stands for standard input.
inline constexpr std::string_view kStandardInput = "-";

// Reads the whole file name, or standard input for kStandardInput.
// Complains and returns false when it cannot be read.
bool ReadSourceOperand(const std::string& name, const Terminal& terminal, std::string& source);

}  // namespace quildo::tool
