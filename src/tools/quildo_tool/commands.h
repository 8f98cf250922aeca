#pragma once

#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Each command returns the process's exit code.
int RunLookup(const Invocation& invocation, const Terminal& terminal);
int RunSearch(const Invocation& invocation, const Terminal& terminal);
int RunShow(const Invocation& invocation, const Terminal& terminal);
int RunDump(const Invocation& invocation, const Terminal& terminal);
int RunCheck(const Invocation& invocation, const Terminal& terminal);
int RunRepair(const Invocation& invocation, const Terminal& terminal);
int RunAdd(const Invocation& invocation, const Terminal& terminal);
int RunDelete(const Invocation& invocation, const Terminal& terminal);
int RunModify(const Invocation& invocation, const Terminal& terminal);
int RunCreate(const Invocation& invocation, const Terminal& terminal);
int RunImport(const Invocation& invocation, const Terminal& terminal);
int RunExport(const Invocation& invocation, const Terminal& terminal);
int RunJournal(const Invocation& invocation, const Terminal& terminal);
int RunServe(const Invocation& invocation, const Terminal& terminal);

}  // namespace quildo::tool
