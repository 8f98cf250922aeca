// Making the journal of an edit's writes before they are made: the file's
// identity, the bytes they replace, and what each piece of the file holds
// after each of them, so that the journal can tell later whether the file
// is still as the edit may have left it.

#include <algorithm>
#include <cerrno>

#include "dict/crc32.h"
#include "dict/rollback_journal.h"

namespace quildo {

namespace {

// The stretches the writes cover, in order of offset, overlapping and
// adjoining ones merged.
std::vector<JournalExtent> CoveredExtents(const std::vector<PendingWrite>& writes) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  for (const PendingWrite& write : writes) {
    if (!write.Bytes.empty()) spans.emplace_back(write.Offset, write.Offset + write.Bytes.size());
  }
  std::sort(spans.begin(), spans.end());
  std::vector<JournalExtent> extents;
  std::uint64_t end = 0;
  for (const auto& [start, stop] : spans) {
    if (!extents.empty() && start <= end) {
      end = std::max(end, stop);
      extents.back().Length = static_cast<std::uint32_t>(end - extents.back().Offset);
      continue;
    }
    extents.push_back(
        JournalExtent{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop - start), {}, {}});
    end = stop;
  }
  return extents;
}

JournalExtent* ExtentHolding(std::vector<JournalExtent>& extents, std::uint32_t offset) {
  for (JournalExtent& extent : extents) {
    if (offset >= extent.Offset && offset - extent.Offset < extent.Length) return &extent;
  }
  return nullptr;
}

// Replays the writes over the extents as they were, noting the sum of each
// piece a write changes; image holds each extent's bytes as they now are.
void NotePieceSums(const std::vector<PendingWrite>& writes, std::vector<JournalExtent>& extents) {
  std::vector<std::vector<std::uint8_t>> images;
  for (JournalExtent& extent : extents) {
    images.emplace_back(extent.Before);
    images.back().resize(extent.Length, 0);  // past the old end: zeros until written
    const std::uint32_t firstPiece = extent.Offset / kJournalPieceBytes;
    const std::uint32_t lastPiece = (extent.Offset + extent.Length - 1) / kJournalPieceBytes;
    extent.PieceSums.assign(lastPiece - firstPiece + 1, {});
  }
  for (const PendingWrite& write : writes) {
    if (write.Bytes.empty()) continue;
    JournalExtent* extent = ExtentHolding(extents, write.Offset);
    std::vector<std::uint8_t>& image = images[static_cast<std::size_t>(extent - extents.data())];
    std::copy(write.Bytes.begin(), write.Bytes.end(), image.begin() + (write.Offset - extent->Offset));
    const std::uint32_t firstPiece = extent->Offset / kJournalPieceBytes;
    const std::uint64_t writeEnd = std::uint64_t{write.Offset} + write.Bytes.size();
    for (std::uint64_t piece = write.Offset / kJournalPieceBytes; piece * kJournalPieceBytes < writeEnd; ++piece) {
      const std::uint64_t start = std::max<std::uint64_t>(piece * kJournalPieceBytes, extent->Offset);
      const std::uint64_t end =
          std::min<std::uint64_t>((piece + 1) * kJournalPieceBytes, extent->Offset + extent->Length);
      const std::uint32_t sum = Crc32(image.data() + (start - extent->Offset), end - start);
      std::vector<std::uint32_t>& sums = extent->PieceSums[piece - firstPiece];
      if (sums.empty() || sums.back() != sum) sums.push_back(sum);
    }
  }
}

}  // namespace

int BuildJournal(const StoredFile& file, const std::vector<PendingWrite>& writes, RollbackJournal& journal) {
  os::FileStamp stamp;
  if (const int error = file.Stamp(stamp); error != 0) return error;
  journal = {};
  journal.Device = stamp.Device;
  journal.Inode = stamp.Inode;
  journal.Length = static_cast<std::uint64_t>(stamp.Size);
  journal.NewLength = journal.Length;
  for (const PendingWrite& write : writes) {
    journal.NewLength = std::max<std::uint64_t>(journal.NewLength, write.Offset + write.Bytes.size());
  }
  journal.Extents = CoveredExtents(writes);
  for (JournalExtent& extent : journal.Extents) {
    // Bytes past the old end need no copy: the rollback cuts them off.
    if (extent.Offset >= journal.Length) continue;
    const std::size_t kept =
        static_cast<std::size_t>(std::min<std::uint64_t>(extent.Length, journal.Length - extent.Offset));
    extent.Before.resize(kept);
    const os::IoResult read = file.ReadAt(extent.Offset, extent.Before.data(), kept);
    if (!read.Complete(kept)) return read.error != 0 ? read.error : EIO;
  }
  NotePieceSums(writes, journal.Extents);
  return 0;
}

}  // namespace quildo
