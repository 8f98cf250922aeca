#pragma once

#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// lookup --terms: the terms one after the other on one look-up state, as
// the window looks them up while a user types, each with the list text the
// window would be sent, or why it would be sent none.
int RunLookupSequence(const Invocation& invocation, const Terminal& terminal);

}  // namespace quildo::tool
