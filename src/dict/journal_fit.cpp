// Whether a journal belongs to the file beside it as that file is now.

#include <algorithm>
#include <cstring>

#include "dict/crc32.h"
#include "dict/rollback_journal.h"

namespace quildo {

namespace {

// Whether the piece of extent that bytes (read at start, count of them)
// holds is as before the edit, below the old length (what lies past it is
// cut off by a rollback), or in a state one of the edit's writes left.
bool PieceFits(const JournalExtent& extent, std::size_t piece, std::uint64_t start, const std::uint8_t* bytes,
               std::size_t count) {
  const std::uint64_t keptEnd = std::min<std::uint64_t>(start + count, extent.Offset + extent.Before.size());
  const bool before =
      keptEnd <= start || std::memcmp(bytes, extent.Before.data() + (start - extent.Offset), keptEnd - start) == 0;
  if (before) return true;
  const std::vector<std::uint32_t>& sums = extent.PieceSums[piece];
  return std::find(sums.begin(), sums.end(), Crc32(bytes, count)) != sums.end();
}

JournalFit ExtentFits(const StoredFile& file, const JournalExtent& extent, JournalFit fit) {
  std::vector<std::uint8_t> bytes(extent.Length, 0);
  const os::IoResult read = file.ReadAt(extent.Offset, bytes.data(), bytes.size());
  if (read.error != 0) {
    fit.Mismatch = JournalMismatch::Unreadable;
    fit.Error = read.error;
    return fit;
  }
  // What the file does not hold yet reads as zeros, as a write past the
  // end leaves it.
  std::uint64_t start = extent.Offset;
  const std::uint64_t end = std::uint64_t{extent.Offset} + extent.Length;
  for (std::size_t piece = 0; start < end; ++piece) {
    const std::uint64_t stop = std::min<std::uint64_t>((start / kJournalPieceBytes + 1) * kJournalPieceBytes, end);
    if (!PieceFits(extent, piece, start, bytes.data() + (start - extent.Offset), stop - start)) {
      fit.Mismatch = JournalMismatch::Bytes;
      fit.Offset = start;
      return fit;
    }
    start = stop;
  }
  return fit;
}

std::string Identity(std::uint64_t device, std::uint64_t inode) {
  return "device " + std::to_string(device) + ", inode " + std::to_string(inode);
}

}  // namespace

JournalFit CheckJournalFits(const os::File& file, const RollbackJournal& journal) {
  return CheckJournalFits(*ViewOf(file), journal);
}

JournalFit CheckJournalFits(const StoredFile& file, const RollbackJournal& journal) {
  JournalFit fit;
  os::FileStamp stamp;
  if (const int error = file.Stamp(stamp); error != 0) {
    fit.Mismatch = JournalMismatch::Unreadable;
    fit.Error = error;
    return fit;
  }
  fit.Device = stamp.Device;
  fit.Inode = stamp.Inode;
  fit.FileLength = stamp.Size;
  if (stamp.Device != journal.Device || stamp.Inode != journal.Inode) {
    fit.Mismatch = JournalMismatch::OtherFile;
    return fit;
  }
  // The edit only lengthens the file and its rollback only shortens it.
  const auto length = static_cast<std::uint64_t>(stamp.Size);
  if (length < std::min(journal.Length, journal.NewLength) || length > std::max(journal.Length, journal.NewLength)) {
    fit.Mismatch = JournalMismatch::Length;
    return fit;
  }
  for (const JournalExtent& extent : journal.Extents) {
    fit = ExtentFits(file, extent, fit);
    if (!fit.Fits()) return fit;
  }
  return fit;
}

std::string DescribeJournalFit(const RollbackJournal& journal, const JournalFit& fit) {
  switch (fit.Mismatch) {
    case JournalMismatch::None:
      return "it fits the file: the edit it belongs to was cut short, and opening the dictionary for an edit rolls it "
             "back";
    case JournalMismatch::OtherFile:
      return "it was written for another file (" + Identity(journal.Device, journal.Inode) + "), not for this one (" +
             Identity(fit.Device, fit.Inode) + ")";
    case JournalMismatch::Length:
      return "the file is " + std::to_string(fit.FileLength) + " bytes long, but the edit left it between " +
             std::to_string(std::min(journal.Length, journal.NewLength)) + " and " +
             std::to_string(std::max(journal.Length, journal.NewLength)) + " bytes";
    case JournalMismatch::Bytes:
      return "at byte " + std::to_string(fit.Offset) +
             " the file holds neither what the edit replaced nor what it wrote: it was changed since";
    case JournalMismatch::Unreadable:
      return std::string("the file could not be read: ") + std::strerror(fit.Error);
  }
  return "unknown";
}

std::string DescribeJournal(const RollbackJournal& journal) {
  std::string text = "a journal of an edit of the file with " + Identity(journal.Device, journal.Inode) + ", " +
                     std::to_string(journal.Length) + " bytes long before the edit and " +
                     std::to_string(journal.NewLength) + " after it; it puts back " +
                     std::to_string(journal.Extents.size()) + (journal.Extents.size() == 1 ? " stretch" : " stretches");
  for (std::size_t i = 0; i < journal.Extents.size(); ++i) {
    const JournalExtent& extent = journal.Extents[i];
    text += (i == 0 ? ": " : ", ") + std::to_string(extent.Length) + " bytes at " + std::to_string(extent.Offset);
  }
  return text;
}

}  // namespace quildo
