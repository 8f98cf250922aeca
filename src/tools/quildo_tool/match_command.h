#pragma once

#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// lookup with --match; the process's exit code.
int RunMatch(const Invocation& invocation, const Terminal& terminal);

}  // namespace quildo::tool
