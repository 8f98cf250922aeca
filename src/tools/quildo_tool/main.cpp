// quildo-tool: look-up, translation search and details over up to eight
// dictionaries as the window does them, dump and check of a dictionary file
// from a terminal; adding, deleting and changing entries; creating a
// dictionary empty or from a TSV source; answering DICT clients.

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/version_line.h"
#include "os/program.h"
#include "search/english_stemmer.h"
#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/help_text.h"
#include "tools/quildo_tool/terminal.h"

namespace {

using namespace quildo::tool;

int Dispatch(const Invocation& invocation) {
  const Terminal terminal(invocation.raw);
  switch (invocation.command) {
    case Command::Lookup:
      return RunLookup(invocation, terminal);
    case Command::Search:
      return RunSearch(invocation, terminal);
    case Command::Show:
      return RunShow(invocation, terminal);
    case Command::Dump:
      return RunDump(invocation, terminal);
    case Command::Check:
      return RunCheck(invocation, terminal);
    case Command::Repair:
      return RunRepair(invocation, terminal);
    case Command::Add:
      return RunAdd(invocation, terminal);
    case Command::Delete:
      return RunDelete(invocation, terminal);
    case Command::Modify:
      return RunModify(invocation, terminal);
    case Command::Create:
      return RunCreate(invocation, terminal);
    case Command::Import:
      return RunImport(invocation, terminal);
    case Command::Export:
      return RunExport(invocation, terminal);
    case Command::Journal:
      return RunJournal(invocation, terminal);
    case Command::Serve:
      return RunServe(invocation, terminal);
  }
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  quildo::os::IgnoreFileSizeSignal();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.outcome) {
    case ParseOutcome::Help:
      std::fwrite(HelpText().data(), 1, HelpText().size(), stdout);
      return kExitOk;
    case ParseOutcome::Version:
      std::fputs(quildo::app::VersionLine(kProgramName).c_str(), stdout);
      if (!quildo::search::StemmerBuiltIn()) std::fputs(kWithoutStemsNote.data(), stdout);
      return kExitOk;
    case ParseOutcome::BadUsage:
      Terminal(false).Complain(parsed.problem);
      std::fwrite(UsageLine().data(), 1, UsageLine().size(), stderr);
      return kExitFailure;
    case ParseOutcome::Run:
      break;
  }
  const int exitCode = Dispatch(parsed.invocation);
  // A full disk or a closed pipe must not pass for a complete listing.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    Terminal(false).Complain("cannot write the output");
    return kExitFailure;
  }
  return exitCode;
}
