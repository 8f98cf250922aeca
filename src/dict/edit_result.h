#pragma once

// What an edit of the editable dictionary did, for its caller to tell the
// user. Nothing an edit does is passed over in silence.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "dict/check.h"
#include "dict/dictionary.h"

namespace quildo {

// Why a dictionary refuses every edit.
enum class EditBlocker : std::uint8_t {
  None,
  NotUsable,            // the file is no usable dictionary; Status says why
  ReadOnly,             // the file could not be opened for writing (Error)
  IndexNotWhole,        // no terminator inside the index area, or a first word cut
  TooManyIndexEntries,  // more than 4096
  BlockNumberTooHigh,   // Value: a block number at or above 32767
  BlockNumberRepeated,  // Value: a block that two index entries name
  EarlierWriteFailed,   // an edit failed and could not be undone (Error)
  IndexDamaged,         // the index fails CheckIndex now; EditResult::Damage says how
  JournalNotApplied,    // the journal of an edit cut short could not be read or rolled back (Error)
  HardLinked,           // Value: the file's names; an edit cut short through one would leave a journal the others miss
  StaleJournal,         // Path: a journal set aside as not this file's stands beside it
  FlushFailed,          // a flush of the file failed (Error): the journal waits for the next open
};

struct EditRefusal {
  EditBlocker Blocker = EditBlocker::None;
  DictionaryStatus Status;  // with NotUsable
  int Error = 0;
  std::uint32_t Value = 0;
  std::string Path;
};

enum class EditOutcome : std::uint8_t {
  Added,
  Deleted,
  Modified,       // the entry was deleted and added anew
  Written,        // a header or index write-back
  NotFound,       // no entry has the headword
  InvalidEntry,   // an empty headword, a zero byte in a text, or a headword of 255 bytes 0xFF
  NoIndexRoom,    // the index area, or its 4096 entries, is full
  EntryTooLarge,  // the entry would not fit even an empty block
  BlockDamaged,   // Value: a block the edit reads or writes is not sound; Damage says how
  NotEditable,    // Refusal says why
  LockTimeout,    // another thread (Value 0) or program (kHeldByAnotherProgram) held it for the whole wait
  ReadFailed,     // Value: a block (or the header, 0xFFFF) that could not be read
  WriteFailed,    // a write or flush of the file (or, Value kJournalPlace, its journal) failed (Error)
};

// LockTimeout's Value when another program held the file's lock.
inline constexpr std::uint32_t kHeldByAnotherProgram = 1;

// ReadFailed's Value when the header could not be read.
inline constexpr std::uint32_t kHeaderPlace = 0xFFFF;

// WriteFailed's Value when the journal beside the file could not be made
// (created, written, flushed with its folder); the file is untouched then.
inline constexpr std::uint32_t kJournalPlace = 1;

struct EditResult {
  EditOutcome Outcome = EditOutcome::Written;
  int Error = 0;
  std::uint32_t Value = 0;
  EditRefusal Refusal;
  // With ReadFailed or WriteFailed: whether the file and the dictionary were
  // put back as they were before the edit.
  bool Undone = false;
  // The change is in the file, but the flush of its folder after the
  // journal's removal failed: a power cut may still undo it.
  bool MayBeUndone = false;
  // With a refusal for IndexDamaged, and with BlockDamaged: the first fault found.
  std::optional<CheckViolation> Damage;

  static EditResult Of(EditOutcome outcome, std::uint32_t value = 0) {
    EditResult result;
    result.Outcome = outcome;
    result.Value = value;
    return result;
  }

  // The dictionary holds the change that was asked for.
  bool Changed() const {
    return Outcome == EditOutcome::Added || Outcome == EditOutcome::Deleted || Outcome == EditOutcome::Modified ||
           Outcome == EditOutcome::Written;
  }
  // A failure of the file or the program rather than a refusal.
  bool Failed() const { return FileFailed() || Outcome == EditOutcome::LockTimeout; }
  bool FileFailed() const { return Outcome == EditOutcome::ReadFailed || Outcome == EditOutcome::WriteFailed; }
};

// What one step of an edit says: go on with the next step, or stop the edit
// with this outcome (a refusal, a failure, or the edit done). Steps read
//   if (const EditStep s = FindPlace(word, place); s.Stops()) return s.Outcome();
class [[nodiscard]] EditStep {
 public:
  static EditStep GoOn() { return EditStep(); }
  static EditStep StopWith(EditResult result) {
    EditStep step;
    step.stop_ = std::move(result);
    return step;
  }
  static EditStep StopWith(EditOutcome outcome, std::uint32_t value = 0) {
    return StopWith(EditResult::Of(outcome, value));
  }

  bool Stops() const { return stop_.has_value(); }
  bool GoesOn() const { return !stop_.has_value(); }
  // The outcome to stop with; only when Stops().
  const EditResult& Outcome() const { return *stop_; }
  // The outcome to stop with, or done when the step went on.
  EditResult OutcomeOr(EditOutcome done) const { return stop_ ? *stop_ : EditResult::Of(done); }

 private:
  EditStep() = default;
  std::optional<EditResult> stop_;
};

// Refuses every edit of a dictionary as its file is now when its index fails
// the checks of CheckIndex (an edit would spread the damage) or a block it
// names is no longer whole in the file (cut short by another program):
// stops with NotEditable then, and goes on when there is no such fault.
EditStep RefuseDamage(const Dictionary& dictionary);

// Stops with BlockDamaged for damage found in a block that an edit reads
// or writes.
EditStep RefuseDamagedBlock(std::uint16_t block, CheckViolation damage);

// A short English sentence, e.g. "no room in the index area for another
// block; nothing was changed".
std::string DescribeEditResult(const EditResult& result);
std::string DescribeRefusal(const EditRefusal& refusal);

}  // namespace quildo
