#include "tools/import/tsv_reader.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/new_dictionary.h"
#include "tools/quildo_tool/skipped_lines.h"
#include "tools/quildo_tool/source_text.h"

namespace quildo::tool {

namespace {

std::string Summary(const BuildResult& built, std::size_t skipped) {
  std::string text = "imported " + Counted(built.EntryCount, "entry", "entries") + " into " +
                     Counted(built.BlockCount, "block", "blocks");
  if (skipped != 0) text += "; " + Counted(skipped, "line", "lines") + " skipped";
  return text;
}

void ReportSkipped(const std::vector<SkippedLine>& skipped, const Terminal& terminal) {
  for (const SkippedLine& s : skipped) terminal.Complain("line " + std::to_string(s.line) + ": " + s.reason);
}

}  // namespace

// Entries that the file cannot take are skipped like unreadable lines, so
// that one bad line never costs the rest of the import.
int RunImport(const Invocation& invocation, const Terminal& terminal) {
  const std::string& path = invocation.operands[0];
  const std::string source = invocation.operands.size() > 1 ? invocation.operands[1] : std::string(kStandardInput);
  BuildOptions options = LayoutOptions(invocation.layout, 0);
  options.Overflow = BuildOverflow::LeaveOut;
  // As large as the entries need, and no smaller than a created file's.
  options.MinIndexSize = kRoomyIndexSize;
  if (!CheckLayout(options, terminal) || !CheckNameIsFree(path, terminal)) return kExitFailure;
  std::string text;
  if (!ReadSourceOperand(source, terminal, text)) return kExitFailure;

  const tsv::TsvContents contents = tsv::ReadTsv(text, invocation.sourceEncoding);
  const BuildResult built = BuildDictionary(tsv::BuildEntries(contents.Entries), options);
  if (!built.Ok()) {
    terminal.Complain(path + ": " + built.Message);
    return kExitFailure;
  }
  const std::vector<SkippedLine> skipped = SkippedLines(contents, built);
  ReportSkipped(skipped, terminal);
  if (built.EntryCount == 0 && !skipped.empty()) {
    terminal.Complain("no line could be imported; " + path + " was not written");
    return kExitFailure;
  }
  if (!WriteNewDictionary(path, built.Bytes, terminal)) return kExitFailure;
  terminal.Report(Summary(built, skipped.size()));
  return skipped.empty() ? kExitOk : kExitNegative;
}

}  // namespace quildo::tool
