#include <unistd.h>

#include <cstring>

#include "os/cp932.h"
#include "tools/import/dictd_source.h"
#include "tools/import/source_input.h"
#include "tools/import/stardict_source.h"
#include "tools/import/tsv_source.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/converter_text.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/import_notes.h"
#include "tools/quildo_tool/new_dictionary.h"
#include "tools/quildo_tool/part_names.h"
#include "tools/quildo_tool/progress_line.h"
#include "tools/quildo_tool/source_kind.h"
#include "tools/quildo_tool/source_text.h"

namespace quildo::tool {

namespace {

using sources::ImportedEntries;
using sources::NoteKind;

// Without --block-size, the smallest of these at which every entry goes
// into one file: small blocks are quick to read, large ones hold more.
const std::vector<std::size_t> kChosenBlockSizes = {1024, 2048, 4096, 8192};

std::string SourceName(const std::string& source) {
  return source == kStandardInput ? std::string("standard input") : source;
}

// Reads the whole source; an empty text, or why it cannot be used.
std::string ReadSource(const std::string& source, SourceKind kind, tsv::SourceEncoding encoding,
                       ImportedEntries& entries) {
  if (kind == SourceKind::Dictd) return sources::ReadDictdSource(source, entries);
  if (kind == SourceKind::StarDict) return sources::ReadStarDictSource(source, entries);
  sources::SourceInput input;
  if (const int error = input.Open(source); error != 0) {
    return SourceName(source) + ": cannot read: " + std::strerror(error);
  }
  sources::ReadTsvSource(input, SourceName(source), encoding, entries);
  if (input.Error() != 0) return SourceName(source) + ": cannot read: " + std::strerror(input.Error());
  return {};
}

SplitOptions SplitOptionsFor(const Invocation& invocation) {
  SplitOptions options;
  options.Layout = LayoutOptions(invocation.layout, 0);
  // As large as the entries need, and no smaller than a created file's.
  options.Layout.MinIndexSize = kRoomyIndexSize;
  if (!invocation.layout.blockSize) options.BlockSizes = kChosenBlockSizes;
  options.MaxFiles = kMaxImportFiles;
  return options;
}

// Every source is converted to CP932: without the converter each of its
// characters would be taken for one that CP932 cannot hold and left out.
bool CheckConverter(const std::string& path, const Terminal& terminal) {
  const int error = os::Cp932ConverterError();
  if (error != 0) terminal.Complain(ConverterProblem(error) + "; " + path + " was not written");
  return error == 0;
}

bool NamesAreFree(const std::vector<std::string>& names, const Terminal& terminal) {
  for (const std::string& name : names) {
    if (!CheckNameIsFree(name, terminal)) return false;
  }
  return true;
}

// Writes every file or none: the files already written go again when one
// cannot be.
bool WriteFiles(const SplitBuild& build, const std::vector<std::string>& names, const Terminal& terminal,
                ProgressLine& progress) {
  // Names and planned files are paired by position, so names must hold exactly one name for each
  // file of the build. A file is laid out when its turn comes, so this loop holds the bytes of one
  // file at a time.
  for (std::size_t k = 0; k < names.size(); ++k) {
    progress.Show("writing " + names[k]);
    const BuildResult file = build.LayOutFile(k);
    if (WriteNewDictionary(names[k], file.Bytes, terminal)) continue;
    // k is the file that failed, and those before it were written by this loop: when the third
    // fails, k is 2 and names[0] and names[1] are removed.
    for (std::size_t w = 0; w < k; ++w) ::unlink(names[w].c_str());
    return false;
  }
  return true;
}

void ReportWritten(const SplitBuild& build, const std::vector<std::string>& names, const Terminal& terminal) {
  std::size_t total = 0;
  for (std::size_t k = 0; k < names.size(); ++k) total += build.EntriesInFile(k);
  const std::string blockSize = std::to_string(build.BlockSize()) + "-byte";
  if (names.size() == 1) {
    terminal.Report("imported " + Counted(total, "entry", "entries") + " into " + names[0] + ": " +
                    Counted(build.BlocksInFile(0), "block", "blocks") + " of " + std::to_string(build.BlockSize()) +
                    " bytes");
    return;
  }
  std::string line = "imported " + Counted(total, "entry", "entries") + " into " + std::to_string(names.size()) +
                     " files of " + blockSize + " blocks, in headword order:";
  std::string together;
  // With a.dic of 10 entries and a-2.dic of 5, line gains " a.dic (10 entries), a-2.dic (5
  // entries)" and together becomes " a.dic a-2.dic", which completes the lookup command shown
  // below.
  for (std::size_t k = 0; k < names.size(); ++k) {
    line += (k == 0 ? " " : ", ") + names[k] + " (" + Counted(build.EntriesInFile(k), "entry", "entries") + ")";
    together += " " + names[k];
  }
  terminal.Report(line);
  terminal.Report("named together (up to " + std::to_string(kMaxImportFiles) +
                  " dictionaries), they list exactly what one file would: quildo-tool lookup WORD" + together);
}

}  // namespace

// Entries that the file cannot take are left out and named, so that one bad
// line never costs the rest of the import; a dictionary too large for one
// file is divided among several, never cut.
int RunImport(const Invocation& invocation, const Terminal& terminal) {
  const std::string& path = invocation.operands[0];
  const std::string source = invocation.operands.size() > 1 ? invocation.operands[1] : std::string(kStandardInput);
  const SplitOptions options = SplitOptionsFor(invocation);
  if (!CheckLayout(options.Layout, terminal) || !CheckNameIsFree(path, terminal)) return kExitFailure;
  if (!CheckConverter(path, terminal)) return kExitFailure;

  ProgressLine progress;
  ImportedEntries entries;
  entries.KeepEveryNote = invocation.reportPath.has_value();
  entries.Pronunciations = invocation.pronunciations;
  entries.Progress = [&progress](std::size_t read) { progress.Show("reading: " + std::to_string(read) + " entries"); };
  const SourceKind kind = invocation.sourceKind.value_or(SourceKindOf(source));
  if (std::string problem = ReadSource(source, kind, invocation.sourceEncoding, entries); !problem.empty()) {
    progress.Clear();
    terminal.Complain(problem + "; " + path + " was not written");
    return kExitFailure;
  }
  progress.Show("sorting and packing " + std::to_string(entries.Entries.size()) + " entries");
  const SplitBuild build = SplitBuild::Plan(entries.Entries, options);
  NoteLeftOut(build.LeftOut(), entries);
  progress.Clear();
  if (invocation.reportPath) {
    if (const int error = WriteReport(*invocation.reportPath, entries); error != 0) {
      terminal.Complain(*invocation.reportPath + ": cannot write the report: " + std::strerror(error));
      return kExitFailure;
    }
  } else {
    ListLeftOut(entries, terminal);
  }
  if (!build.Ok()) {
    terminal.Complain(SourceName(source) + ": " + build.Message() + "; nothing was written");
    return kExitFailure;
  }
  if (build.FileCount() == 0) {
    terminal.Complain(SourceName(source) + " holds no entry that could be imported; " + path + " was not written");
    return kExitFailure;
  }
  const std::vector<std::string> names = PartNames(path, build.FileCount());
  if (!NamesAreFree(names, terminal) || !WriteFiles(build, names, terminal, progress)) return kExitFailure;
  progress.Clear();
  ReportWritten(build, names, terminal);
  for (const std::string& line : InformationSummary(entries)) terminal.Report(line);
  for (const std::string& line : NoteSummary(entries)) terminal.Report(line);
  const std::size_t leftOut = CountNotes(entries, NoteKind::LeftOut);
  if (leftOut == 0) return kExitOk;
  terminal.Report(LeftOutLine(leftOut));
  return kExitNegative;
}

}  // namespace quildo::tool
