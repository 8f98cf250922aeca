#include "dict/check.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

std::string SummaryLine(const CheckSummary& summary) {
  return "ok: " + Counted(summary.Entries, "entry", "entries") + " in " + Counted(summary.Blocks, "block", "blocks") +
         " of " + std::to_string(summary.BlockSize) + " bytes";
}

}  // namespace

int RunCheck(const Invocation& invocation, const Terminal& terminal) {
  Dictionary dict;
  if (!OpenDictionaryOperand(invocation.operands[0], terminal, dict)) return kExitFailure;
  NoteStaleJournals(dict, terminal);
  const CheckReport report = CheckDictionary(dict);
  if (report.Ok()) {
    terminal.PrintLine(SummaryLine(report.Summary));
    return kExitOk;
  }
  terminal.PrintLine(DescribeViolation(*report.Violation));
  terminal.Complain("quildo-tool repair " + invocation.operands[0] +
                    " NEW writes a sound copy of every entry that can still be read into the new file NEW");
  return kExitNegative;
}

}  // namespace quildo::tool
