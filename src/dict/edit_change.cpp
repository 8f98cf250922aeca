// One change of the editable dictionary's file, as other programs see it:
// under the file's lock, on the file as it now is, and all or nothing.

#include <algorithm>
#include <cerrno>

#include "dict/editable_dictionary.h"

namespace quildo {

namespace {

// A name that keeps naming another file each time it is opened again.
constexpr int kMostReopens = 8;

}  // namespace

bool EditableDictionary::NamesThisFile() const {
  os::FileStamp named;
  os::FileStamp open;
  return os::StampOfName(FileName.str(), named) == 0 && DataFile.Stamp(open) == 0 && named.SameFile(open);
}

EditStep EditableDictionary::BeginChange() {
  for (int reopens = 0;; ++reopens) {
    if (!DataFile.IsOpen()) {
      ++generation_;
      Open(FileName, access_);
    }
    if (!writable_ || !DataFile.IsOpen()) return EditStep::StopWith(NotEditable());
    const int error = DataFile.LockWhole(os::LockKind::Exclusive, LockWait());
    if (error == ETIMEDOUT) return EditStep::StopWith(EditOutcome::LockTimeout, kHeldByAnotherProgram);
    if (error != 0) {
      EditResult result = WriteFailure(error);
      result.Undone = true;  // nothing was written
      return EditStep::StopWith(result);
    }
    fileLocked_ = true;
    if (NamesThisFile()) break;
    // Replaced by another file (or removed): the name is what the user
    // chose, so that is what is edited.
    EndChange();
    DataFile.Close();
    if (reopens == kMostReopens) return EditStep::StopWith(NotEditable());
  }
  os::FileStamp now;
  const bool journal = os::StampOfName(JournalPath(), now) == 0;
  if (journal || DataFile.Stamp(now) != 0 || !now.SameState(stamp_) || (StampRacy() && !HeadUnchanged())) {
    // Another program changed the file (or was cut short changing it). A
    // stamp taken well after the file's last change is trusted; only a racy
    // one, the one case the head is kept for, has the head compared.
    ++generation_;
    status_ = {};
    LoadFromFile();
    ResetCursor();
  }
  FindBlockerBesideFile();
  return EditStep::GoOn();
}

void EditableDictionary::EndChange() {
  DataFile.UnlockWhole();
  fileLocked_ = false;
}

EditStep EditableDictionary::CommitChange() {
  if (overlay_.empty()) return EditStep::GoOn();
  std::vector<JournalRegion> writes = std::move(overlay_);
  overlay_.clear();
  RollbackJournal journal;
  if (const int error = BuildJournal(DataFile, writes, journal); error != 0) {
    EditResult result = ReadFailure(kHeaderPlace, error);
    result.Undone = true;
    return EditStep::StopWith(result);
  }
  if (const int error = WriteJournalFile(JournalPath(), EncodeJournal(journal)); error != 0) {
    // The dictionary is untouched; a journal cut short is known as such.
    (void)RemoveJournalFile(JournalPath());
    EditResult result = WriteFailure(error);
    result.Value = kJournalPlace;
    result.Undone = true;
    return EditStep::StopWith(result);
  }
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const JournalRegion& write = writes[i];
    const os::IoResult written = WriteFileBytes(write.Offset, write.Bytes.data(), write.Bytes.size());
    if (!written.Complete(write.Bytes.size())) {
      // The writes after this one never happened; their places need no undo.
      writes.resize(i + 1);
      return EditStep::StopWith(RollBackCommit(journal, writes, written.error != 0 ? written.error : EIO));
    }
  }
  if (const int error = SyncFile(); error != 0) return EditStep::StopWith(FlushFailure(error));
  // A journal that stayed would undo this change at the next open.
  if (const int error = RemoveJournalFile(JournalPath()); error != 0) return EditStep::StopWith(RollBackCommit(journal, writes, error));
  TakeStamp();
  // The removal lasts through a power cut only once the folder is flushed.
  if (SyncFolder(JournalPath()) != 0 && SyncFolder(JournalPath()) != 0) committedMayBeUndone_ = true;
  return EditStep::GoOn();
}

// After a failed flush the kernel may have dropped the pages it could not
// write, so what the file holds is unknown: writing the old bytes back and
// removing the journal would trust it. The journal stays for the next open
// to roll back from, and until then nothing is edited.
EditResult EditableDictionary::FlushFailure(int error) {
  flushError_ = error;
  refusal_ = {EditBlocker::FlushFailed, {}, error, 0, {}};
  EditResult result = WriteFailure(error);
  result.Refusal = refusal_;
  return result;
}

EditResult EditableDictionary::RollBackCommit(const RollbackJournal& journal, const std::vector<JournalRegion>& tried,
                                               int error) {
  EditResult result = WriteFailure(error);
  int undoError = 0;
  for (const JournalExtent& extent : journal.Extents) {
    const auto overlaps = [&extent](const JournalRegion& write) {
      return write.Offset < extent.Offset + extent.Length && extent.Offset < write.Offset + write.Bytes.size();
    };
    if (std::none_of(tried.begin(), tried.end(), overlaps)) continue;
    const os::IoResult written = WriteFileBytes(extent.Offset, extent.Before.data(), extent.Before.size());
    if (!written.Complete(extent.Before.size()) && undoError == 0) undoError = written.error != 0 ? written.error : EIO;
  }
  const std::int64_t length = DataFile.Size();
  if (length < 0 || static_cast<std::uint64_t>(length) != journal.Length) {
    if (const int e = DataFile.Truncate(journal.Length); e != 0 && undoError == 0) undoError = e;
  }
  if (const int e = SyncFile(); e != 0) return FlushFailure(e);
  if (undoError == 0 && RemoveJournalFile(JournalPath()) == 0) {
    TakeStamp();
    result.Undone = true;
    return result;
  }
  // The journal stays and puts the file back at the next open or edit; no
  // edit may build on the file until then.
  refusal_ = {EditBlocker::EarlierWriteFailed, {}, undoError != 0 ? undoError : error, 0, {}};
  return result;
}

int EditableDictionary::WriteJournalFile(const std::string& path, const std::string& bytes) {
  os::File journal;
  if (const int error = journal.Create(path, stamp_.Mode != 0 ? stamp_.Mode : 0600); error != 0) return error;
  const os::IoResult written = journal.WriteAt(0, bytes.data(), bytes.size());
  if (!written.Complete(bytes.size())) return written.error != 0 ? written.error : EIO;
  if (const int error = journal.SyncData(); error != 0) return error;
  journal.Close();
  return os::SyncFolderOf(path);
}

int EditableDictionary::RemoveJournalFile(const std::string& path) {
  const int error = os::RemoveFile(path);
  return error == ENOENT ? 0 : error;
}

int EditableDictionary::SyncFolder(const std::string& path) { return os::SyncFolderOf(path); }

}  // namespace quildo
