// Opening the dictionary file, reading it, and the journal found beside it.

#include "dict/dictionary_file.h"

#include "dict/journal_files.h"
#include "dict/region_overlay.h"

namespace quildo {

int DictionaryFile::Open(const std::string& name, os::FileAccess access) {
  Close();
  resolvedName_ = store_.ResolvedPath(name);
  access_ = access;
  ForgetJournal();
  stamp_ = {};
  head_.clear();
  return store_.Open(name, access, file_);
}

void DictionaryFile::Close() {
  mapping_.Unmap();
  pending_.clear();
  file_.reset();
}

bool DictionaryFile::BeginLoad(std::chrono::milliseconds wait) {
  // A change holds the lock already, for the whole of it.
  if (inChange_) {
    mapping_.Unmap();
    TakeJournal(true);
    return false;
  }
  const os::LockKind kind = access_ == os::FileAccess::ReadWrite ? os::LockKind::Exclusive : os::LockKind::Shared;
  // Without a lock (none to be had on this file system, or an edit that
  // outlasted the wait) the file is read as it is.
  const bool locked = file_->LockWhole(kind, wait) == 0;
  // Header and index are read from the file itself: a journal rolled back
  // may shorten it, and a read past its end must come short.
  mapping_.Unmap();
  TakeJournal(locked);
  return locked;
}

void DictionaryFile::EndLoad(bool unlock, std::size_t headBytes) {
  headBytes_ = headBytes;
  TakeStamp();
  if (unlock) file_->UnlockWhole();
}

os::IoResult DictionaryFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (!file_) return os::IoResult{0, EBADF};
  return WithOverlay(offset, buffer, count, file_->ReadAt(offset, buffer, count));
}

os::IoResult DictionaryFile::ReadBlockAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (!file_) return os::IoResult{0, EBADF};
  // A block comes from the mapping, without a system call. A range past
  // the mapping's end (blocks added since it was made) or a cut mapping is
  // read from the file, which says where it ends now. (A scan's runs of
  // blocks go through ReadAt, so that the kernel reads ahead in a file
  // not yet in memory, which the mapping, advised for random look-ups,
  // does not.)
  MapForBlockReads();
  os::IoResult read;
  if (mapping_.CopyOut(offset, buffer, count))
    read.bytes = count;
  else
    read = file_->ReadAt(offset, buffer, count);
  return WithOverlay(offset, buffer, count, read);
}

os::IoResult DictionaryFile::WithOverlay(std::uint64_t offset, void* buffer, std::size_t count,
                                         os::IoResult read) const {
  if (read.error != 0) return read;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  if (!journalOverlay_.empty() || journalLimit_ != kNoLimit) {
    read.bytes = LayOver(journalOverlay_, journalLimit_, offset, bytes, count, read.bytes);
  }
  if (!pending_.empty()) read.bytes = LayOver(pending_, kNoLimit, offset, bytes, count, read.bytes);
  return read;
}

void DictionaryFile::MapForBlockReads() const {
  if (mapping_.Mapped()) return;
  if (readsBeforeMapping_ != 0) {
    --readsBeforeMapping_;
    return;
  }
  if (!file_ || stamp_.Size <= 0) return;
  // No mapping to be had leaves reads to the file, and it is asked for
  // again only after many more reads.
  if (!file_->Map(mapping_, static_cast<std::uint64_t>(stamp_.Size))) readsBeforeMapping_ = 0xFF;
}

// ---- The journal beside the file -----------------------------------------------

void DictionaryFile::ForgetJournal() {
  journalOverlay_.clear();
  journalLimit_ = kNoLimit;
  interruptedEdit_ = false;
  journalError_ = 0;
  journalNote_ = {};
}

std::vector<std::string> DictionaryFile::StaleJournals() const { return StaleJournalsOf(store_, resolvedName_); }

int DictionaryFile::RemoveJournal() {
  const int error = store_.RemoveFile(JournalPath());
  return error == ENOENT ? 0 : error;
}

void DictionaryFile::TakeJournal(bool locked) {
  ForgetJournal();
  RollbackJournal journal;
  int error = 0;
  const JournalState state = ReadJournal(store_, JournalPath(), journal, error);
  // Under the lock no edit is running, so a journal is one left by an edit
  // cut short. Without the lock it may be a running edit's. After a failed
  // flush nothing is known of what the disk holds: only a new open rolls
  // back.
  const bool mayRepair = locked && access_ == os::FileAccess::ReadWrite && flushError_ == 0;
  switch (state) {
    case JournalState::Absent:
      return;
    case JournalState::Torn:
      // Cut short before the dictionary was touched.
      if (mayRepair && store_.RemoveFile(JournalPath()) == 0) (void)store_.SyncFolderOf(JournalPath());
      return;
    case JournalState::Unreadable:
      journalError_ = error;
      return;
    case JournalState::Damaged:
      SetJournalAside(mayRepair, "it is no whole journal of this program: its checksum, length or layout is wrong");
      return;
    case JournalState::Whole:
      TakeWholeJournal(journal, locked, mayRepair);
      return;
  }
}

void DictionaryFile::TakeWholeJournal(const RollbackJournal& journal, bool locked, bool mayRepair) {
  const JournalFit fit = CheckJournalFits(*file_, journal);
  if (fit.Mismatch == JournalMismatch::Unreadable) {
    journalError_ = fit.Error;
    return;
  }
  if (!fit.Fits()) {
    SetJournalAside(mayRepair, DescribeJournalFit(journal, fit));
    return;
  }
  if (mayRepair) {
    int error = ApplyJournal(*file_, journal);
    if (error == 0) error = store_.RemoveFile(JournalPath());
    if (error == 0) {
      (void)store_.SyncFolderOf(JournalPath());
      rolledBack_ = true;
      return;
    }
    journalError_ = error;
  }
  // Read as it was before the interrupted edit.
  journalOverlay_ = journal.BeforeRegions();
  journalLimit_ = journal.Length;
  interruptedEdit_ = locked;
}

void DictionaryFile::SetJournalAside(bool mayRepair, std::string reason) {
  journalNote_ = {JournalFinding::LeftInPlace, JournalPath(), {}, std::move(reason)};
  if (!mayRepair) return;
  if (const int error = quildo::SetJournalAside(store_, resolvedName_, journalNote_.MovedTo); error != 0) {
    journalError_ = error;
    return;
  }
  journalNote_.Finding = JournalFinding::SetAside;
}

}  // namespace quildo
