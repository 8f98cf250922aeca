// One change of the editable dictionary's file, as other programs see it:
// under the file's lock, on the file as it now is, and all or nothing.

#include <cerrno>

#include "dict/editable_dictionary.h"

namespace quildo {

namespace {

// A name that keeps naming another file each time it is opened again.
constexpr int kMostReopens = 8;

}  // namespace

EditStep EditableDictionary::BeginChange() {
  for (int reopens = 0;; ++reopens) {
    if (!file_.IsOpen()) {
      ++generation_;
      OpenFile(file_.Access());
    }
    if (!writable_ || !file_.IsOpen()) return EditStep::StopWith(NotEditable());
    const int error = file_.BeginChange(LockWait());
    if (error == ETIMEDOUT) return EditStep::StopWith(EditOutcome::LockTimeout, kHeldByAnotherProgram);
    if (error != 0) {
      EditResult result = WriteFailure(error);
      result.Undone = true;  // nothing was written
      return EditStep::StopWith(result);
    }
    if (file_.Names(FileName.str())) break;
    // Replaced by another file (or removed): the name is what the user
    // chose, so that is what is edited.
    EndChange();
    file_.Close();
    if (reopens == kMostReopens) return EditStep::StopWith(NotEditable());
  }
  if (file_.ChangedSinceStamp()) {
    // Another program changed the file (or was cut short changing it).
    ++generation_;
    status_ = {};
    LoadFromFile();
    ResetCursor();
    ForgetBlocks();  // the load looked beside the file too
  } else {
    FindBlockerBesideFile();
  }
  return EditStep::GoOn();
}

void EditableDictionary::EndChange() { file_.EndChange(); }

EditStep EditableDictionary::CommitChange() {
  const CommitResult commit = file_.Commit();
  EditResult result = WriteFailure(commit.Error);
  switch (commit.Stop) {
    case CommitStop::None:
      committedMayBeUndone_ = commit.MayBeUndone;
      return EditStep::GoOn();
    case CommitStop::JournalUnbuilt:
      result = ReadFailure(kHeaderPlace, commit.Error);
      result.Undone = true;
      break;
    case CommitStop::JournalUnwritten:
      result.Value = kJournalPlace;
      result.Undone = true;
      break;
    case CommitStop::RolledBack:
      result.Undone = true;
      break;
    case CommitStop::LeftToJournal:
      // No edit may build on the file until the journal put it back.
      refusal_ = {EditBlocker::EarlierWriteFailed, {}, commit.LeftError, 0, {}};
      break;
    case CommitStop::FlushFailed:
      result = FlushFailure(commit.Error);
      break;
  }
  return EditStep::StopWith(result);
}

// Until the file is opened anew, nothing is edited.
EditResult EditableDictionary::FlushFailure(int error) {
  refusal_ = {EditBlocker::FlushFailed, {}, error, 0, {}};
  EditResult result = WriteFailure(error);
  result.Refusal = refusal_;
  return result;
}

}  // namespace quildo
