// Keeping a dictionary in step with its file while other programs change,
// replace or interrupt edits of it.

#include <cerrno>
#include <ctime>

#include "dict/dictionary.h"
#include "dict/journal_files.h"

namespace quildo {

namespace {

std::int64_t Ns(std::int64_t seconds, std::int64_t nanoseconds) { return seconds * 1000000000 + nanoseconds; }

}  // namespace

std::int64_t Dictionary::FollowClockNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

os::IoResult Dictionary::ReadFileAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  return WithOverlay(offset, buffer, count, DataFile.ReadAt(offset, buffer, count));
}

os::IoResult Dictionary::ReadBlockAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  // A block comes from the mapping, without a system call. A range past
  // the mapping's end (blocks added since it was made) or a cut mapping is
  // read from the file, which says where it ends now. (A scan's runs of
  // blocks go through ReadFileAt, so that the kernel reads ahead in a file
  // not yet in memory, which the mapping, advised for random look-ups,
  // does not.)
  MapForBlockReads();
  os::IoResult read;
  if (mapping_.CopyOut(offset, buffer, count)) read.bytes = count;
  else read = DataFile.ReadAt(offset, buffer, count);
  return WithOverlay(offset, buffer, count, read);
}

os::IoResult Dictionary::WithOverlay(std::uint64_t offset, void* buffer, std::size_t count, os::IoResult read) const {
  if ((overlay_.empty() && overlayLimit_ == kNoLimit) || read.error != 0) return read;
  read.bytes = OverlayRegions(overlay_, overlayLimit_, offset, static_cast<std::uint8_t*>(buffer), count, read.bytes);
  return read;
}

void Dictionary::LoadFromFile() {
  // An edit that holds the lock already has it for the whole change.
  const bool lockHere = !fileLocked_;
  bool locked = fileLocked_;
  if (lockHere) {
    const os::LockKind kind = access_ == os::FileAccess::ReadWrite ? os::LockKind::Exclusive : os::LockKind::Shared;
    // Without a lock (none to be had on this file system, or an edit that
    // outlasted the wait) the file is read as it is.
    locked = DataFile.LockWhole(kind, LockWait()) == 0;
  }
  // Header and index are read from the file itself: a journal rolled back
  // may shorten it, and a read past its end must come short.
  mapping_.Unmap();
  TakeJournal(locked);
  ReadHeader();
  LoadIndex();  // virtual: a derived dictionary builds its own state too
  TakeStamp();
  if (lockHere && locked) DataFile.UnlockWhole();
}

void Dictionary::TakeJournal(bool locked) {
  overlay_.clear();
  overlayLimit_ = kNoLimit;
  interruptedEdit_ = false;
  journalError_ = 0;
  journalNote_ = {};
  RollbackJournal journal;
  int error = 0;
  const JournalState state = ReadJournal(JournalPath(), journal, error);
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
      if (mayRepair && os::RemoveFile(JournalPath()) == 0) (void)os::SyncFolderOf(JournalPath());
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

void Dictionary::TakeWholeJournal(RollbackJournal& journal, bool locked, bool mayRepair) {
  const JournalFit fit = CheckJournalFits(DataFile, journal);
  if (fit.Mismatch == JournalMismatch::Unreadable) {
    journalError_ = fit.Error;
    return;
  }
  if (!fit.Fits()) {
    SetJournalAside(mayRepair, DescribeJournalFit(journal, fit));
    return;
  }
  if (mayRepair) {
    int error = ApplyJournal(DataFile, journal);
    if (error == 0) error = os::RemoveFile(JournalPath());
    if (error == 0) {
      (void)os::SyncFolderOf(JournalPath());
      rolledBack_ = true;
      return;
    }
    journalError_ = error;
  }
  // Read as it was before the interrupted edit.
  overlay_ = journal.BeforeRegions();
  overlayLimit_ = journal.Length;
  interruptedEdit_ = locked;
}

void Dictionary::SetJournalAside(bool mayRepair, std::string reason) {
  journalNote_ = {JournalFinding::LeftInPlace, JournalPath(), {}, std::move(reason)};
  if (!mayRepair) return;
  if (const int error = quildo::SetJournalAside(resolvedName_, journalNote_.MovedTo); error != 0) {
    journalError_ = error;
    return;
  }
  journalNote_.Finding = JournalFinding::SetAside;
}

void Dictionary::TakeStamp() {
  stampTakenNs_ = FollowClockNs();
  if (DataFile.Stamp(stamp_) != 0) stamp_ = {};
  DropStaleMapping();
  // FollowFile compares the head only under a racy stamp, and whether the
  // stamp is racy is settled here: a file last changed well before it was
  // read keeps no copy of its header and index area.
  if (!StampRacy()) {
    std::string().swap(head_);
    return;
  }
  const std::size_t count = format::kIndexAreaOffset + (status_.Ok() ? IndexSize() : 1);
  head_.resize(count);
  head_.resize(DataFile.ReadAt(0, head_.data(), count).bytes);
}

void Dictionary::DropStaleMapping() {
  const bool whole = mapping_.Mapped() && !mapping_.Cut() && stamp_.Size > 0 &&
                     mapping_.Length() == static_cast<std::uint64_t>(stamp_.Size);
  if (!whole) mapping_.Unmap();
}

void Dictionary::MapForBlockReads() const {
  if (mapping_.Mapped()) return;
  if (readsBeforeMapping_ != 0) {
    --readsBeforeMapping_;
    return;
  }
  if (!DataFile.IsOpen() || stamp_.Size <= 0) return;
  // No mapping to be had leaves reads to the file, and it is asked for
  // again only after many more reads.
  if (!mapping_.Map(DataFile, static_cast<std::uint64_t>(stamp_.Size), os::MappingAdvice::Random)) {
    readsBeforeMapping_ = 0xFF;
  }
}

bool Dictionary::HeadUnchanged() const {
  std::string now(head_.size() + 1, '\0');  // one byte more: a file grown past it changed
  now.resize(DataFile.ReadAt(0, now.data(), now.size()).bytes);
  if (now.size() > head_.size()) now.resize(head_.size());
  return now == head_;
}

bool Dictionary::StampRacy() const {
  // A file system that keeps whole seconds only gives no nanoseconds.
  const bool coarse = stamp_.ModifiedNanoseconds == 0 && stamp_.ChangedNanoseconds == 0;
  const std::int64_t grain = coarse ? 2000000000 : 20000000;
  const std::int64_t changed = std::max(Ns(stamp_.ModifiedSeconds, stamp_.ModifiedNanoseconds),
                                        Ns(stamp_.ChangedSeconds, stamp_.ChangedNanoseconds));
  return changed + grain >= stampTakenNs_;
}

void Dictionary::Reload(bool reopen) {
  ++generation_;
  if (reopen) {
    Open(FileName, access_);
    return;
  }
  status_ = {};
  LoadFromFile();
  ResetCursor();
}

bool Dictionary::FollowFile(std::int64_t& clockNs) {
  if (fileLocked_ || FileName.empty()) return false;
  // A reading from a little before moves the millisecond that look-ups
  // share a check by as much as it is old, no more; a stamp taken with it
  // counts as older, hence racy for longer, which errs on the safe side.
  const std::int64_t asked = clockNs;
  // Look-ups of one burst of typing share a check: no one can tell a change
  // made this close before a look-up from one made just after it.
  if (asked >= checkedNs_ && asked - checkedNs_ < kFollowIntervalNs) return false;
  const bool reloaded = CheckFile(asked);
  clockNs = FollowClockNs();
  return reloaded;
}

bool Dictionary::CheckFile(std::int64_t asked) {
  checkedNs_ = asked;
  os::FileStamp now;
  const bool stamped = DataFile.IsOpen() && DataFile.Stamp(now) == 0;
  // A file whose last name went (removed, or replaced by another under its
  // name) has no links left.
  const bool gone = !stamped || now.Links == 0;
  if (!gone && now.SameState(stamp_)) {
    // Cut and grown back to the same size and times: the file's bytes are
    // read again through a new mapping.
    if (mapping_.Cut()) DropStaleMapping();
    if (!StampRacy()) return false;
    // A stamp taken right after a change may not show the next one. With
    // header and index as they were, only a block can have changed: the
    // block buffer is read afresh.
    if (HeadUnchanged()) {
      ResetCursor();
      stamp_ = now;
      stampTakenNs_ = asked;
      return false;
    }
  }
  Reload(gone);
  return true;
}

}  // namespace quildo
