#include "dict/edit_result.h"

#include <cstring>

#include "dict/journal_files.h"

namespace quildo {

namespace {

std::string Number(std::uint32_t n) { return std::to_string(n); }

const char* const kMayBeUndoneNote =
    ", but the folder could not be flushed after the journal was removed, so a power cut may still undo it";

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
    case EditBlocker::HardLinked:
      return "the file has " + Number(refusal.Value) +
             " names (hard links), and an edit cut short through one of them would leave a journal that the others "
             "cannot see; edit a copy of it instead";
    case EditBlocker::StaleJournal: {
      const std::string dictionary = refusal.Path.substr(0, refusal.Path.rfind(kStaleJournalSuffix));
      return "a journal that does not belong to the file as it is stands beside it (" + refusal.Path + "); " +
             StaleJournalRemedy(dictionary);
    }
    case EditBlocker::FlushFailed:
      return std::string("a flush of the file failed (") + std::strerror(refusal.Error) +
             "), so what the disk holds is unknown; its journal stays, and the next open of the dictionary rolls "
             "the edit back";
  }
  return "unknown reason";
}

EditStep RefuseDamage(const Dictionary& dictionary) {
  // Not const, so that the violation can be moved into the result below.
  std::optional<CheckViolation> damage = CheckIndex(dictionary);
  if (!damage) return EditStep::GoOn();
  EditResult refused = EditResult::Of(EditOutcome::NotEditable);
  refused.Refusal.Blocker = EditBlocker::IndexDamaged;
  refused.Damage = std::move(damage);
  return EditStep::StopWith(std::move(refused));
}

EditStep RefuseDamagedBlock(std::uint16_t block, CheckViolation damage) {
  EditResult refused = EditResult::Of(EditOutcome::BlockDamaged, block);
  refused.Damage = std::move(damage);
  return EditStep::StopWith(std::move(refused));
}

namespace {

std::string DescribeOutcome(const EditResult& result) {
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
    case EditOutcome::BlockDamaged: {
      const std::string fault = result.Damage ? DescribeViolation(*result.Damage) : "block " + Number(result.Value);
      return "a block that the edit reads or writes is damaged (" + fault +
             "); nothing was changed; quildo-tool repair can write a sound copy of what it holds";
    }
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
      std::string text = result.Value == kHeaderPlace ? std::string("the header") : "block " + Number(result.Value);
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
      text += result.Undone ? "; it was left as it was"
                            : "; it may hold part of the change, which its journal undoes at the next open";
      return text;
    }
  }
  return "unknown outcome";
}

}  // namespace

std::string DescribeEditResult(const EditResult& result) {
  std::string text = DescribeOutcome(result);
  if (result.MayBeUndone) text += kMayBeUndoneNote;
  return text;
}

}  // namespace quildo
