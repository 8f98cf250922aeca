// journal: what the journals beside a dictionary hold, whether they fit
// it, and setting aside those that do not.

#include <cerrno>
#include <cstring>

#include "dict/editable_dictionary.h"
#include "dict/journal_files.h"
#include "dict/rollback_journal.h"
#include "os/file_names.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// What one journal holds and why it fits the file or not: true when it
// fits (and would be rolled back).
bool TellJournal(const std::string& path, const std::string& dictionaryPath, bool stale, const Terminal& terminal) {
  RollbackJournal journal;
  int error = 0;
  switch (ReadJournal(path, journal, error)) {
    case JournalState::Absent:
      return true;
    case JournalState::Unreadable:
      terminal.PrintLine(path + ": cannot be read: " + std::strerror(error));
      return false;
    case JournalState::Torn:
      terminal.PrintLine(path +
                         ": a journal cut short while it was written, before the dictionary was touched;"
                         " the next edit removes it");
      return true;
    case JournalState::Damaged:
      terminal.PrintLine(path +
                         ": not a whole journal of this program (its checksum, length or layout is wrong);"
                         " it is never applied");
      return false;
    case JournalState::Whole:
      break;
  }
  terminal.PrintLine(path + ": " + DescribeJournal(journal));
  os::File file;
  if (const int open = file.Open(dictionaryPath, os::FileAccess::ReadOnly); open != 0) {
    terminal.PrintLine(path + ": the dictionary cannot be opened: " + os::DescribeOpenError(open));
    return false;
  }
  const JournalFit fit = CheckJournalFits(file, journal);
  if (stale && fit.Fits()) {
    terminal.PrintLine(path +
                       ": it fits the file now, but it was set aside when it did not, and a stale journal is"
                       " never applied");
    return false;
  }
  terminal.PrintLine(path + ": " + DescribeJournalFit(journal, fit));
  return fit.Fits() && !stale;
}

int Discard(const std::string& path, const Terminal& terminal) {
  EditableDictionary dict;
  dict.Init(Text(path));
  if (dict.TakeRollBackNote()) terminal.Report(path + ": an edit that was cut short was rolled back");
  std::vector<std::string> moved;
  const int error = DiscardStaleJournals(dict.ResolvedName(), moved);
  for (const std::string& to : moved) terminal.Report("set aside for good: " + to);
  if (error != 0) {
    terminal.Complain(path + ": a stale journal could not be moved: " + std::strerror(error));
    return kExitFailure;
  }
  if (os::FileStamp stamp; os::StampOfName(dict.JournalPath(), stamp) == 0) {
    terminal.Complain(dict.JournalPath() + " stays where it is: the dictionary could not be opened for editing");
    return kExitFailure;
  }
  if (moved.empty()) terminal.Report(path + ": no stale journal beside it");
  return kExitOk;
}

}  // namespace

int RunJournal(const Invocation& invocation, const Terminal& terminal) {
  const std::string& path = invocation.operands[0];
  if (!CheckFileNameOperand(path, terminal)) return kExitFailure;
  if (invocation.discard) return Discard(path, terminal);
  const std::string resolved = os::ResolvedPath(path);
  std::vector<std::string> journals;
  if (os::FileStamp stamp; os::StampOfName(JournalPathOf(resolved), stamp) != ENOENT) {
    journals.push_back(JournalPathOf(resolved));
  }
  for (const std::string& stale : StaleJournalsOf(resolved)) journals.push_back(stale);
  if (journals.empty()) {
    terminal.PrintLine(path + ": no journal beside it");
    return kExitOk;
  }
  bool allFit = true;
  for (const std::string& journal : journals) {
    const bool stale = journal != JournalPathOf(resolved);
    allFit = TellJournal(journal, resolved, stale, terminal) && allFit;
  }
  if (!allFit) {
    terminal.Complain(path +
                      ": edits are refused while a journal that does not fit stands beside it;"
                      " quildo-tool journal --discard " +
                      path + " sets it aside for good");
  }
  return allFit ? kExitOk : kExitNegative;
}

}  // namespace quildo::tool
