#include "tools/quildo_tool/edit_session.h"

#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// The window edits only words that sort after a single blank, which also
// keeps the empty word out.
const Text kWordFloor(" ");

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool CheckWordFloor(const EditOperands& operands, const Terminal& terminal) {
  if (operands.word > kWordFloor) return true;
  terminal.Complain("the word " + Quoted(operands.wordArgument) +
                    " cannot be edited: a headword must sort after a single blank in byte order");
  return false;
}

// What a refused or failed edit leaves the process with.
int ExitCodeFor(const EditResult& result) {
  if (result.Changed()) return kExitOk;
  switch (result.Outcome) {
    case EditOutcome::NotFound:
    case EditOutcome::NoIndexRoom:
    case EditOutcome::EntryTooLarge:
    case EditOutcome::BlockDamaged:
    case EditOutcome::NotEditable:
      return kExitNegative;
    default:
      return kExitFailure;
  }
}

// The edit did not reach the file, so there is nothing to write back.
bool NeverReachedTheFile(const EditResult& result) {
  return result.Outcome == EditOutcome::WriteFailed || result.Outcome == EditOutcome::LockTimeout ||
         result.Outcome == EditOutcome::NotEditable;
}

bool WriteBack(const EditResult& result, std::string_view part, const std::string& path, const Terminal& terminal) {
  if (result.Changed()) return true;
  terminal.Complain(path + ": writing back the " + std::string(part) + " failed: " + DescribeEditResult(result));
  return false;
}

void Tell(const EditResult& edit, const EditOperands& operands, const EditWording& wording,
          const Terminal& terminal) {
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
                      DescribeEditResult(edit));
  }
}

}  // namespace

bool ReadEditOperands(const Invocation& invocation, bool withTexts, const Terminal& terminal,
                      EditOperands& operands) {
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
  if (!dict.Editable()) {
    terminal.Complain(path + ": cannot be edited: " + DescribeRefusal(dict.Refusal()));
    return kExitNegative;
  }
  return kExitOk;
}

int FinishEdit(EditableDictionary& dict, const EditResult& edit, const EditOperands& operands,
               const EditWording& wording, const Terminal& terminal) {
  if (!NeverReachedTheFile(edit)) {
    // A refused addition may still have split a block, so the counts and
    // the index are written back whatever the edit's outcome.
    if (!WriteBack(dict.WriteHeader(), "header", operands.path, terminal)) return kExitFailure;
    if (!WriteBack(dict.WriteIndex(), "index", operands.path, terminal)) return kExitFailure;
  }
  Tell(edit, operands, wording, terminal);
  return ExitCodeFor(edit);
}

}  // namespace quildo::tool
