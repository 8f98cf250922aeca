#include "dict/rollback_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dict/crc32.h"

namespace quildo {

namespace {

// The layout, all numbers little-endian:
//   magic (8), the journal's whole length (8), device (8), inode (8),
//   old length (8), new length (8), extent count (4), the CRC-32 of the
//   head so far (4),
//   per extent: offset (4), length (4), count of bytes before (4), those
//     bytes, their CRC-32 (4), then per piece: a count of sums (1) and
//     the sums (4 each),
//   the CRC-32 of all that (4), closing mark (8).
constexpr char kMagic[8] = {'Q', 'U', 'I', 'L', 'D', 'O', 'J', '2'};
constexpr char kClosingMark[8] = {'C', 'O', 'M', 'M', 'I', 'T', 'T', 'D'};
// A journal holds an index area and a few blocks; far less than this.
constexpr std::size_t kMaxJournalBytes = 64u << 20;
constexpr std::size_t kLengthField = sizeof(kMagic);
constexpr std::size_t kHeadSumAt = sizeof(kMagic) + 8 * 5 + 4;
constexpr std::size_t kHeadBytes = kHeadSumAt + 4;
constexpr std::size_t kTailBytes = 4 + sizeof(kClosingMark);

// Lowest byte first whatever the host's order: 0x0102 in 4 bytes is 02 01 00 00. Higher bytes that
// do not fit are dropped.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLe(const std::string& in, std::size_t pos, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in[pos + i])) << (8 * i);
  return value;
}

// Reads the body of a journal whose length, checksum and closing mark are
// sound; a field that runs past the body makes it no journal.
class BodyReader {
 public:
  BodyReader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  bool Take(int width, std::uint64_t& value) {
    if (end_ - pos_ < static_cast<std::size_t>(width)) return false;
    value = GetLe(bytes_, pos_, width);
    pos_ += static_cast<std::size_t>(width);
    return true;
  }
  bool TakeBytes(std::uint64_t count, std::vector<std::uint8_t>& out) {
    if (end_ - pos_ < count) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
               bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
    pos_ += count;
    return true;
  }
  void Skip(std::size_t count) { pos_ += count; }
  bool AtEnd() const { return pos_ == end_; }

 private:
  const std::string& bytes_;
  std::size_t end_;
  std::size_t pos_ = 0;
};

std::size_t PieceCount(std::uint32_t offset, std::uint32_t length) {
  if (length == 0) return 0;
  const std::uint64_t first = offset / kJournalPieceBytes;
  const std::uint64_t last = (std::uint64_t{offset} + length - 1) / kJournalPieceBytes;
  return static_cast<std::size_t>(last - first + 1);
}

bool DecodeExtent(BodyReader& in, JournalExtent& extent) {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint64_t before = 0;
  std::uint64_t beforeSum = 0;
  if (!in.Take(4, offset) || !in.Take(4, length) || !in.Take(4, before) || before > length) return false;
  if (offset + length > 0xFFFFFFFFu) return false;
  extent.Offset = static_cast<std::uint32_t>(offset);
  extent.Length = static_cast<std::uint32_t>(length);
  if (!in.TakeBytes(before, extent.Before) || !in.Take(4, beforeSum)) return false;
  if (beforeSum != Crc32(extent.Before.data(), extent.Before.size())) return false;
  extent.PieceSums.resize(PieceCount(extent.Offset, extent.Length));
  for (std::vector<std::uint32_t>& sums : extent.PieceSums) {
    std::uint64_t count = 0;
    if (!in.Take(1, count)) return false;
    sums.resize(count);
    for (std::uint32_t& sum : sums) {
      std::uint64_t value = 0;
      if (!in.Take(4, value)) return false;
      sum = static_cast<std::uint32_t>(value);
    }
  }
  return true;
}

// A journal that stops before the length its head declares, or whose
// closing mark never reached the disk, was cut short while it was written,
// which happens only before the dictionary is touched: it is flushed whole
// before the first write of the dictionary.
bool CutShortWhileWritten(const std::string& bytes) {
  // A head too short to hold its checksum is taken by its magic.
  if (bytes.size() < kHeadBytes) return std::memcmp(bytes.data(), kMagic, std::min(bytes.size(), sizeof(kMagic))) == 0;
  if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return false;
  if (GetLe(bytes, kHeadSumAt, 4) != Crc32(bytes.data(), kHeadSumAt)) return false;
  const std::uint64_t declared = GetLe(bytes, kLengthField, 8);
  if (bytes.size() < declared) return true;
  if (bytes.size() != declared || declared < kHeadBytes + kTailBytes) return false;
  const char* mark = bytes.data() + bytes.size() - sizeof(kClosingMark);
  return std::all_of(mark, mark + sizeof(kClosingMark), [](char c) { return c == 0; });
}

}  // namespace

std::vector<JournalRegion> RollbackJournal::BeforeRegions() const {
  std::vector<JournalRegion> regions;
  regions.reserve(Extents.size());
  for (const JournalExtent& extent : Extents) regions.push_back(JournalRegion{extent.Offset, extent.Before});
  return regions;
}

std::string JournalPathOf(const std::string& dictionaryPath) { return dictionaryPath + "-journal"; }

std::string EncodeJournal(const RollbackJournal& journal) {
  std::string out(kMagic, sizeof(kMagic));
  PutLe(out, 0, 8);  // the whole length, set below
  PutLe(out, journal.Device, 8);
  PutLe(out, journal.Inode, 8);
  PutLe(out, journal.Length, 8);
  PutLe(out, journal.NewLength, 8);
  PutLe(out, journal.Extents.size(), 4);
  PutLe(out, 0, 4);  // the head's sum, set below
  for (const JournalExtent& extent : journal.Extents) {
    PutLe(out, extent.Offset, 4);
    PutLe(out, extent.Length, 4);
    PutLe(out, extent.Before.size(), 4);
    out.append(reinterpret_cast<const char*>(extent.Before.data()), extent.Before.size());
    PutLe(out, Crc32(extent.Before.data(), extent.Before.size()), 4);
    for (const std::vector<std::uint32_t>& sums : extent.PieceSums) {
      PutLe(out, sums.size(), 1);
      for (const std::uint32_t sum : sums) PutLe(out, sum, 4);
    }
  }
  std::string length;
  PutLe(length, out.size() + kTailBytes, 8);
  out.replace(kLengthField, 8, length);
  std::string headSum;
  PutLe(headSum, Crc32(out.data(), kHeadSumAt), 4);
  out.replace(kHeadSumAt, 4, headSum);
  PutLe(out, Crc32(out.data(), out.size()), 4);
  out.append(kClosingMark, sizeof(kClosingMark));
  return out;
}

JournalState DecodeJournal(const std::string& bytes, RollbackJournal& journal) {
  if (CutShortWhileWritten(bytes)) return JournalState::Torn;
  if (bytes.size() < kHeadBytes + kTailBytes || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    return JournalState::Damaged;
  }
  const std::size_t body = bytes.size() - kTailBytes;
  if (GetLe(bytes, kLengthField, 8) != bytes.size()) return JournalState::Damaged;
  if (std::memcmp(bytes.data() + body + 4, kClosingMark, sizeof(kClosingMark)) != 0) return JournalState::Damaged;
  if (GetLe(bytes, body, 4) != Crc32(bytes.data(), body)) return JournalState::Damaged;
  RollbackJournal read;
  BodyReader in(bytes, body);
  in.Skip(kLengthField + 8);
  std::uint64_t count = 0;
  if (!in.Take(8, read.Device) || !in.Take(8, read.Inode) || !in.Take(8, read.Length) || !in.Take(8, read.NewLength) ||
      !in.Take(4, count)) {
    return JournalState::Damaged;
  }
  in.Skip(4);  // the head's sum, checked with the whole
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalExtent extent;
    if (!DecodeExtent(in, extent)) return JournalState::Damaged;
    read.Extents.push_back(std::move(extent));
  }
  if (!in.AtEnd()) return JournalState::Damaged;
  journal = std::move(read);
  return JournalState::Whole;
}

JournalState ReadJournal(const std::string& path, RollbackJournal& journal, int& error) {
  return ReadJournal(RealFiles(), path, journal, error);
}

JournalState ReadJournal(const FileStore& store, const std::string& path, RollbackJournal& journal, int& error) {
  std::string bytes;
  error = store.ReadWhole(path, kMaxJournalBytes, bytes);
  if (error == ENOENT) {
    error = 0;
    return JournalState::Absent;
  }
  if (error == EFBIG) {
    // No journal this program writes is that large.
    error = 0;
    return JournalState::Damaged;
  }
  if (error != 0) return JournalState::Unreadable;
  return DecodeJournal(bytes, journal);
}

int ApplyJournal(const StoredFile& file, const RollbackJournal& journal) {
  int firstError = 0;
  auto note = [&firstError](int error) {
    if (firstError == 0) firstError = error;
  };
  for (const JournalExtent& extent : journal.Extents) {
    const os::IoResult written = file.WriteAt(extent.Offset, extent.Before.data(), extent.Before.size());
    if (!written.Complete(extent.Before.size())) note(written.error != 0 ? written.error : EIO);
  }
  if (const int error = file.Truncate(journal.Length); error != 0) note(error);
  if (const int error = file.SyncData(); error != 0) note(error);
  return firstError;
}

}  // namespace quildo
