#include "dict/edit_result.h"

#include <cstring>

namespace quildo {

namespace {

std::string Number(std::uint32_t n) { return std::to_string(n); }

}  // namespace

std::string DescribeRefusal(const EditRefusal& refusal) {
  switch (refusal.Blocker) {
    case EditBlocker::None:
      return "the dictionary can be edited";
    case EditBlocker::NotUsable:
      return DescribeStatus(refusal.Status);
    case EditBlocker::ReadOnly:
      return std::string("the file cannot be opened for writing: ") + std::strerror(refusal.Error);
    case EditBlocker::IndexNotWhole:
      return "the index area of " + Number(refusal.Value) +
             " bytes does not end with its terminator, so it cannot be written back whole";
    case EditBlocker::TooManyIndexEntries:
      return "the index holds more than " + Number(refusal.Value) + " entries";
    case EditBlocker::BlockNumberTooHigh:
      return "the index names block " + Number(refusal.Value) + ", above the highest supported block number";
    case EditBlocker::BlockNumberRepeated:
      return "two index entries name block " + Number(refusal.Value);
    case EditBlocker::JournalNotApplied:
      return std::string("an edit was cut short and its journal could not be rolled back (") +
             std::strerror(refusal.Error) + ")";
    case EditBlocker::EarlierWriteFailed:
      return std::string("an earlier edit could not be written or undone (") + std::strerror(refusal.Error) +
             "); reopen the dictionary and check it";
    case EditBlocker::IndexDamaged:
      return "its index is damaged";
  }
  return "unknown reason";
}

EditStep RefuseDamage(const Dictionary& dictionary) {
  std::optional<CheckViolation> damage = CheckIndex(dictionary);
  if (!damage) return EditStep::GoOn();
  EditResult refused = EditResult::Of(EditOutcome::NotEditable);
  refused.Refusal.Blocker = EditBlocker::IndexDamaged;
  refused.Damage = std::move(damage);
  return EditStep::StopWith(std::move(refused));
}

std::string DescribeEditResult(const EditResult& result) {
  switch (result.Outcome) {
    case EditOutcome::Added:
      return "the entry was added";
    case EditOutcome::Deleted:
      return "the entry was deleted";
    case EditOutcome::Modified:
      return "the entry was changed";
    case EditOutcome::Written:
      return "written";
    case EditOutcome::NotFound:
      return "no entry has this headword; nothing was changed";
    case EditOutcome::InvalidEntry:
      return "the headword is empty or too high, or a text holds a zero byte; nothing was changed";
    case EditOutcome::NoIndexRoom:
      return "the index area has no room for this change; nothing was changed";
    case EditOutcome::EntryTooLarge:
      return "the entry is too large for a block of " + Number(result.Value) + " bytes; nothing was changed";
    case EditOutcome::BlockDamaged:
      return "block " + Number(result.Value) + ", which the entry belongs in, is damaged; nothing was changed";
    case EditOutcome::NotEditable:
      if (result.Damage) {
        return "the dictionary cannot be edited: its index is damaged (" + DescribeViolation(*result.Damage) +
               "); quildo-tool repair can write a sound copy of what it holds";
      }
      return "the dictionary cannot be edited: " + DescribeRefusal(result.Refusal);
    case EditOutcome::LockTimeout:
      if (result.Value == kHeldByAnotherProgram) {
        return "another program kept the dictionary locked for a minute; nothing was changed";
      }
      return "the dictionary stayed busy for a minute; nothing was changed";
    case EditOutcome::ReadFailed: {
      std::string text = result.Value == kHeaderPlace ? std::string("the header")
                                                       : "block " + Number(result.Value);
      text += " could not be read";
      if (result.Error != 0) text += std::string(": ") + std::strerror(result.Error);
      text += result.Undone ? "; nothing was changed" : "; the file may hold part of the change";
      return text;
    }
    case EditOutcome::WriteFailed: {
      if (result.Value == kJournalPlace) {
        return std::string("its journal could not be made beside it: ") + std::strerror(result.Error) +
               "; the file was left as it was";
      }
      std::string text = std::string("the file could not be written: ") + std::strerror(result.Error);
      text += result.Undone ? "; it was left as it was" : "; it may hold part of the change";
      return text;
    }
  }
  return "unknown outcome";
}

}  // namespace quildo
