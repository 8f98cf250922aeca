#include "dict/edit_journal.h"

#include <algorithm>
#include <cerrno>

namespace quildo {

int EditJournal::Begin() {
  const std::int64_t length = dict_.DataFile.Size();
  if (length < 0) return errno != 0 ? errno : EIO;
  length_ = static_cast<std::uint64_t>(length);
  state_ = dict_.Snapshot();
  return 0;
}

int EditJournal::Save(std::uint32_t offset, std::size_t count) {
  // Bytes past the old end need no copy: Undo cuts them off.
  if (offset >= length_) return 0;
  const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(count, length_ - offset));
  SavedBytes saved{offset, std::vector<std::uint8_t>(kept)};
  const os::IoResult read = dict_.DataFile.ReadAt(offset, saved.Bytes.data(), kept);
  if (!read.Complete(kept)) return read.error != 0 ? read.error : EIO;
  saved_.push_back(std::move(saved));
  return 0;
}

int EditJournal::Undo() {
  int firstError = 0;
  auto note = [&firstError](int error) {
    if (firstError == 0) firstError = error;
  };
  // Newest first, so that where writes overlap the oldest copy wins.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    const os::IoResult written = dict_.WriteFileBytes(it->Offset, it->Bytes.data(), it->Bytes.size());
    if (!written.Complete(it->Bytes.size())) note(written.error != 0 ? written.error : EIO);
  }
  if (const int error = dict_.DataFile.Truncate(length_); error != 0) note(error);
  if (const int error = dict_.SyncFile(); error != 0) note(error);
  dict_.Restore(state_);
  return firstError;
}

}  // namespace quildo
