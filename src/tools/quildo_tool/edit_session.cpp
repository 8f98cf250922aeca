#include "tools/quildo_tool/edit_session.h"

#include <cstring>

#include "dict/rollback_journal.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

const char* const kRolledBackNote = "an edit that was cut short was rolled back";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Refuses the word before the file is opened. In byte order a word that begins with a tab (0x09),
// for example, comes before a blank (0x20).
bool CheckWordFloor(const EditOperands& operands, const Terminal& terminal) {
  if (SortsAfterBlank(operands.word)) return true;  // as the window does
  terminal.Complain("the word " + Quoted(operands.wordArgument) +
                    " cannot be edited: a headword must sort after a single blank in byte order");
  return false;
}

// A file or folder that may not be read or written ends like every other
// failed read or write; only a refusal by the dictionary itself, as its
// file stands, is a negative answer.
int ExitCodeFor(const EditRefusal& refusal) {
  switch (refusal.Blocker) {
    case EditBlocker::NotUsable:
    case EditBlocker::ReadOnly:
    case EditBlocker::EarlierWriteFailed:
    case EditBlocker::JournalNotApplied:
      return kExitFailure;
    default:
      return kExitNegative;
  }
}

// What a refused or failed edit leaves the process with.
int ExitCodeFor(const EditResult& result) {
  if (result.Changed()) return result.MayBeUndone ? kExitFailure : kExitOk;
  switch (result.Outcome) {
    case EditOutcome::NotFound:
    case EditOutcome::NoIndexRoom:
    case EditOutcome::EntryTooLarge:
    case EditOutcome::BlockDamaged:
      return kExitNegative;
    case EditOutcome::NotEditable:
      return result.Damage ? kExitNegative : ExitCodeFor(result.Refusal);
    default:
      return kExitFailure;
  }
}

// The journal's own name, which the dictionary's texts cannot know.
std::string RefusalText(const EditRefusal& refusal, const std::string& path) {
  if (refusal.Blocker != EditBlocker::JournalNotApplied) return DescribeRefusal(refusal);
  return "its journal " + JournalPathOf(path) + " could not be read or rolled back: " + std::strerror(refusal.Error);
}

std::string FailureText(const EditResult& edit, const std::string& path) {
  if (edit.Outcome == EditOutcome::NotEditable && !edit.Damage) {
    return "the dictionary cannot be edited: " + RefusalText(edit.Refusal, path);
  }
  if (edit.Outcome == EditOutcome::WriteFailed && edit.Value == kJournalPlace) {
    return "its journal " + JournalPathOf(path) + " could not be made: " + std::strerror(edit.Error) + "; " + path +
           " was left as it was";
  }
  return DescribeEditResult(edit);
}

void Tell(const EditResult& edit, const EditOperands& operands, const EditWording& wording, const Terminal& terminal) {
  const std::string word = Quoted(operands.wordArgument);
  if (edit.Outcome == EditOutcome::Added && wording.done != kAddWording.done) {
    terminal.Report(word + " was not in " + operands.path + "; it was added");
  } else if (edit.Changed()) {
    terminal.Report(std::string(wording.done) + " " + word + " " + std::string(wording.preposition) + " " +
                    operands.path);
  } else if (edit.Outcome == EditOutcome::NotFound) {
    terminal.Report(word + " is not in " + operands.path + "; nothing was changed");
  } else {
    terminal.Complain(operands.path + ": " + word + " was not " + std::string(wording.done) + ": " +
                      FailureText(edit, operands.path));
  }
  if (edit.Changed() && edit.MayBeUndone) terminal.Complain(operands.path + ": " + DescribeEditResult(edit));
}

}  // namespace

bool ReadEditOperands(const Invocation& invocation, bool withTexts, const Terminal& terminal, EditOperands& operands) {
  const std::vector<std::string>& given = invocation.operands;
  operands.path = given[0];
  operands.wordArgument = given[1];
  if (!ReadWordOperand(given[1], invocation.raw, terminal, operands.word)) return false;
  if (!CheckWordFloor(operands, terminal)) return false;
  if (!withTexts) return true;
  if (!ReadFieldOperand(given[2], invocation.raw, "translation", terminal, operands.translation)) return false;
  return given.size() < 4 || ReadFieldOperand(given[3], invocation.raw, "example", terminal, operands.example);
}

int OpenForEditing(const std::string& path, const Terminal& terminal, EditableDictionary& dict) {
  if (!CheckFileNameOperand(path, terminal)) return kExitFailure;
  dict.Init(Text(path));
  if (!dict.Status().Ok()) {
    terminal.Complain(path + ": " + DescribeStatus(dict.Status()));
    return kExitFailure;
  }
  if (dict.TakeRollBackNote()) terminal.Complain(path + ": " + kRolledBackNote);
  NoteInterruptedEdit(dict, terminal);
  if (!dict.Editable()) {
    terminal.Complain(path + ": cannot be edited: " + RefusalText(dict.Refusal(), path));
    return ExitCodeFor(dict.Refusal());
  }
  return kExitOk;
}

int RunEdit(EditableDictionary& dict, const EditRequest& request, const EditOperands& operands,
            const EditWording& wording, const Terminal& terminal) {
  const EditResult edit = dict.ApplyEdit(request);
  // The edit may have rolled back one that was cut short before it.
  if (dict.TakeRollBackNote()) terminal.Complain(operands.path + ": " + kRolledBackNote);
  Tell(edit, operands, wording, terminal);
  return ExitCodeFor(edit);
}

}  // namespace quildo::tool
