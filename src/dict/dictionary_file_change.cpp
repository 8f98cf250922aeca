// One change of the dictionary file, as other programs see it: under the
// file's lock, and all or nothing.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "dict/dictionary_file.h"

namespace quildo {

int DictionaryFile::BeginChange(std::chrono::milliseconds wait) {
  if (!file_) return EBADF;
  if (const int error = file_->LockWhole(os::LockKind::Exclusive, wait); error != 0) return error;
  inChange_ = true;
  return 0;
}

void DictionaryFile::EndChange() {
  if (file_) file_->UnlockWhole();
  inChange_ = false;
}

int DictionaryFile::Write(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) {
  if (!inChange_) return ENOLCK;  // never outside a change
  // A write-back that finds the file as it would leave it need not be
  // journalled, written or flushed.
  if (Holds(offset, bytes, count)) return 0;
  pending_.push_back(PendingWrite{offset, std::vector<std::uint8_t>(bytes, bytes + count)});
  return 0;
}

bool DictionaryFile::Holds(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) const {
  // In pieces through a buffer on the stack: a write-back runs after every
  // edit, and a buffer of its size from the heap cost more than the reads.
  std::array<std::uint8_t, kComparePiece> now;
  for (std::size_t done = 0; done < count;) {
    const std::size_t piece = std::min(count - done, now.size());
    if (!ReadAt(offset + done, now.data(), piece).Complete(piece)) return false;
    if (std::memcmp(now.data(), bytes + done, piece) != 0) return false;
    done += piece;
  }
  return true;
}

void DictionaryFile::RollBack(std::size_t keep) {
  if (pending_.size() > keep) pending_.resize(keep);
}

CommitResult DictionaryFile::Commit() {
  if (pending_.empty()) return {};
  std::vector<PendingWrite> writes = std::move(pending_);
  pending_.clear();
  RollbackJournal journal;
  if (const int error = BuildJournal(*file_, writes, journal); error != 0) return {CommitStop::JournalUnbuilt, error};
  const std::uint32_t mode = stamp_.Mode != 0 ? stamp_.Mode : 0600;
  if (const int error = store_.WriteJournal(JournalPath(), EncodeJournal(journal), mode); error != 0) {
    // The dictionary is untouched; a journal cut short is known as such.
    (void)RemoveJournal();
    return {CommitStop::JournalUnwritten, error};
  }
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const PendingWrite& write = writes[i];
    const os::IoResult written = file_->WriteAt(write.Offset, write.Bytes.data(), write.Bytes.size());
    if (!written.Complete(write.Bytes.size())) {
      // The writes after this one never happened; their places need no undo.
      writes.resize(i + 1);
      return RollBackWrites(journal, writes, written.error != 0 ? written.error : EIO);
    }
  }
  if (const int error = file_->SyncData(); error != 0) return FlushFailure(error);
  // A journal that stayed would undo this change at the next open.
  if (const int error = RemoveJournal(); error != 0) return RollBackWrites(journal, writes, error);
  TakeStamp();
  CommitResult result;
  // The removal lasts through a power cut only once the folder is flushed.
  result.MayBeUndone = store_.SyncFolderOf(JournalPath()) != 0 && store_.SyncFolderOf(JournalPath()) != 0;
  return result;
}

// After a failed flush the kernel may have dropped the pages it could not
// write, so what the file holds is unknown: writing the old bytes back and
// removing the journal would trust it. The journal stays for the next open
// to roll back from.
CommitResult DictionaryFile::FlushFailure(int error) {
  flushError_ = error;
  return {CommitStop::FlushFailed, error};
}

// Puts back the places of the writes that were tried.
CommitResult DictionaryFile::RollBackWrites(const RollbackJournal& journal, const std::vector<PendingWrite>& tried,
                                            int error) {
  int undoError = 0;
  for (const JournalExtent& extent : journal.Extents) {
    const auto overlaps = [&extent](const PendingWrite& write) {
      return write.Offset < extent.Offset + extent.Length && extent.Offset < write.Offset + write.Bytes.size();
    };
    if (std::none_of(tried.begin(), tried.end(), overlaps)) continue;
    const os::IoResult written = file_->WriteAt(extent.Offset, extent.Before.data(), extent.Before.size());
    if (!written.Complete(extent.Before.size()) && undoError == 0) undoError = written.error != 0 ? written.error : EIO;
  }
  const std::int64_t length = file_->Size();
  if (length < 0 || static_cast<std::uint64_t>(length) != journal.Length) {
    if (const int e = file_->Truncate(journal.Length); e != 0 && undoError == 0) undoError = e;
  }
  if (const int e = file_->SyncData(); e != 0) return FlushFailure(e);
  if (undoError == 0 && RemoveJournal() == 0) {
    TakeStamp();
    return {CommitStop::RolledBack, error};
  }
  // The journal stays and puts the file back at the next open or change.
  return {CommitStop::LeftToJournal, error, undoError != 0 ? undoError : error};
}

}  // namespace quildo
