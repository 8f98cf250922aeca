// The dictionary file's stamp, and the looks that tell another program's
// changes from none.

#include <algorithm>
#include <ctime>

#include "dict/dictionary_file.h"

namespace quildo {

namespace {

std::int64_t Ns(std::int64_t seconds, std::int64_t nanoseconds) { return seconds * 1000000000 + nanoseconds; }

}  // namespace

std::int64_t DictionaryFile::ClockNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void DictionaryFile::TakeStamp() {
  stampTakenNs_ = ClockNs();
  if (file_->Stamp(stamp_) != 0) stamp_ = {};
  DropStaleMapping();
  // Look compares the head only under a racy stamp, and whether the stamp
  // is racy is settled here: a file last changed well before it was read
  // keeps no copy of its header and index area.
  if (!StampRacy()) {
    std::string().swap(head_);
    return;
  }
  head_.resize(headBytes_);
  head_.resize(file_->ReadAt(0, head_.data(), headBytes_).bytes);
}

void DictionaryFile::DropStaleMapping() {
  const bool whole = mapping_.Mapped() && !mapping_.Cut() && stamp_.Size > 0 &&
                     mapping_.Length() == static_cast<std::uint64_t>(stamp_.Size);
  if (!whole) mapping_.Unmap();
}

bool DictionaryFile::HeadUnchanged() const {
  std::string now(head_.size() + 1, '\0');  // one byte more: a file grown past it changed
  now.resize(file_->ReadAt(0, now.data(), now.size()).bytes);
  if (now.size() > head_.size()) now.resize(head_.size());
  return now == head_;
}

bool DictionaryFile::StampRacy() const {
  // A file system that keeps whole seconds only gives no nanoseconds.
  const bool coarse = stamp_.ModifiedNanoseconds == 0 && stamp_.ChangedNanoseconds == 0;
  const std::int64_t grain = coarse ? 2000000000 : 20000000;
  const std::int64_t changed = std::max(Ns(stamp_.ModifiedSeconds, stamp_.ModifiedNanoseconds),
                                        Ns(stamp_.ChangedSeconds, stamp_.ChangedNanoseconds));
  return changed + grain >= stampTakenNs_;
}

bool DictionaryFile::LookDue(std::int64_t asked) const {
  return !(asked >= lookedNs_ && asked - lookedNs_ < kLookIntervalNs);
}

FileChange DictionaryFile::Look(std::int64_t asked) {
  lookedNs_ = asked;
  os::FileStamp now;
  const bool stamped = file_ && file_->Stamp(now) == 0;
  // A file whose last name went (removed, or replaced by another under its
  // name) has no links left.
  if (!stamped || now.Links == 0) return FileChange::Replaced;
  if (!now.SameState(stamp_)) return FileChange::Content;
  // Cut and grown back to the same size and times: the file's bytes are
  // read again through a new mapping.
  if (mapping_.Cut()) DropStaleMapping();
  if (!StampRacy()) return FileChange::None;
  // A stamp taken right after a change may not show the next one. With
  // header and index as they were, only a block can have changed.
  if (!HeadUnchanged()) return FileChange::Content;
  stamp_ = now;
  stampTakenNs_ = asked;
  return FileChange::Blocks;
}

bool DictionaryFile::Names(const std::string& name) const {
  os::FileStamp named;
  os::FileStamp open;
  return store_.StampOfName(name, named) == 0 && Stamp(open) == 0 && named.SameFile(open);
}

bool DictionaryFile::ChangedSinceStamp() const {
  os::FileStamp now;
  const bool journal = store_.StampOfName(JournalPath(), now) == 0;
  // A stamp taken well after the file's last change is trusted; only a
  // racy one, the one case the head is kept for, has the head compared.
  return journal || Stamp(now) != 0 || !now.SameState(stamp_) || (StampRacy() && !HeadUnchanged());
}

}  // namespace quildo
