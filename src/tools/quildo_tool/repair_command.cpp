// repair: a sound new dictionary from every entry of a damaged one that can
// still be read, with a report of what was left behind and why.

#include "dict/salvage.h"
#include "os/file.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/new_dictionary.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// The new file keeps the old one's version, block size and the header bytes
// the format leaves to others; a block size that a build cannot take gives
// way to the default.
BuildOptions RepairLayout(const std::string& path, const Dictionary& dict, const Terminal& terminal) {
  BuildOptions options;
  options.Version = dict.Version();
  options.BlockSize = dict.BlockSize();
  options.MinIndexSize = kRoomyIndexSize;
  options.Overflow = BuildOverflow::LeaveOut;
  if (ProblemWithOptions(options)) {
    options.BlockSize = BuildOptions{}.BlockSize;
    terminal.Report("the new file has " + std::to_string(options.BlockSize) + "-byte blocks instead of " +
                    std::to_string(dict.BlockSize()));
  }
  if (ProblemWithOptions(options)) options.Version = BuildOptions{}.Version;
  os::File file;
  std::vector<std::uint8_t> header(format::kHeaderSize);
  if (file.Open(path, os::FileAccess::ReadOnly) == 0 &&
      file.ReadAt(0, header.data(), header.size()).Complete(header.size())) {
    options.BaseHeader = std::move(header);
  }
  return options;
}

void ReportLosses(const Salvage& salvage, const BuildResult& built, const Terminal& terminal) {
  for (const SalvageNote& note : salvage.Notes) terminal.PrintLine("dropped: " + DescribeNote(note));
  for (const LeftOutEntry& left : built.LeftOut) {
    terminal.PrintLine("dropped: \"" + salvage.Entries[left.Entry].Word.str() + "\": " + left.Message);
  }
}

std::string Summary(const std::string& out, const Salvage& salvage, const BuildResult& built) {
  std::string text = "repaired into " + out + ": " + Counted(built.EntryCount, "entry", "entries") + " in " +
                     Counted(built.BlockCount, "block", "blocks");
  if (salvage.OutOfOrderKept != 0) {
    text += "; " + Counted(salvage.OutOfOrderKept, "entry", "entries") + " out of order put in place";
  }
  const std::size_t notes = salvage.Notes.size() + built.LeftOut.size();
  if (notes != 0) text += "; " + Counted(notes, "loss", "losses") + " listed above";
  return text;
}

}  // namespace

int RunRepair(const Invocation& invocation, const Terminal& terminal) {
  const std::string& path = invocation.operands[0];
  const std::string& out = invocation.operands[1];
  if (!CheckNameIsFree(out, terminal)) return kExitFailure;
  Dictionary dict;
  if (!OpenDictionaryOperand(path, terminal, dict)) return kExitFailure;
  const Salvage salvage = SalvageEntries(dict);
  const BuildOptions options = RepairLayout(path, dict, terminal);
  const BuildResult built = BuildDictionary(salvage.Entries, options);
  if (!built.Ok()) {
    terminal.Complain(out + ": " + built.Message);
    return kExitFailure;
  }
  ReportLosses(salvage, built, terminal);
  if (built.EntryCount == 0) {
    terminal.Complain("no entry of " + path + " could be read; " + out + " was not written");
    return kExitFailure;
  }
  if (!WriteNewDictionary(out, built.Bytes, terminal)) return kExitFailure;
  terminal.Report(Summary(out, salvage, built));
  return salvage.Notes.empty() && built.LeftOut.empty() ? kExitOk : kExitNegative;
}

}  // namespace quildo::tool
