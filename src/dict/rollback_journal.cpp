/*
 * Turns a rollback journal into one byte string and back, and puts its saved regions over a file
 * or over bytes already read from one. ReadJournal loads the file and lets DecodeJournal decide
 * whether it is whole; only then is the journal filled in for ApplyJournal or OverlayRegions to
 * use. The encoder and decoder must agree on the layout: a head, the regions each with offset and
 * size, then a checksum and closing mark. The functions share no state beyond constants.
 */
#include "dict/rollback_journal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace quildo {

namespace {

constexpr char kMagic[8] = {'Q', 'U', 'I', 'L', 'D', 'O', 'J', '1'};
constexpr char kClosingMark[8] = {'C', 'O', 'M', 'M', 'I', 'T', 'T', 'D'};
// A journal holds an index area and a few blocks; far less than this.
constexpr std::size_t kMaxJournalBytes = 64u << 20;
// Mark, 8-byte length and 4-byte region count make 20 bytes; with the 12 of the tail, a journal
// without regions takes 32.
constexpr std::size_t kHeadBytes = sizeof(kMagic) + 8 + 4;
constexpr std::size_t kRegionHeadBytes = 4 + 4;
constexpr std::size_t kTailBytes = 4 + sizeof(kClosingMark);

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

std::uint32_t Crc32(const std::string& bytes, std::size_t count) {
  static constexpr std::array<std::uint32_t, 256> kTable = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < count; ++i) {
    crc = kTable[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the host's order: 0x0102 in 4 bytes is 02 01 00 00. Higher bytes that
// do not fit are dropped.
void PutLe(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLe(const std::string& in, std::size_t pos, int bytes) {
  std::uint64_t value = 0;
  // Through uint8_t, since a negative char would spread its sign over the higher bytes; widened
  // before the shift, which can reach 56.
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in[pos + i])) << (8 * i);
  return value;
}

}  // namespace

std::string JournalPathOf(const std::string& dictionaryPath) { return dictionaryPath + "-journal"; }

std::string EncodeJournal(const RollbackJournal& journal) {
  std::string out(kMagic, sizeof(kMagic));
  PutLe(out, journal.Length, 8);
  PutLe(out, journal.Regions.size(), 4);
  for (const JournalRegion& region : journal.Regions) {
    PutLe(out, region.Offset, 4);
    PutLe(out, region.Bytes.size(), 4);
    out.append(reinterpret_cast<const char*>(region.Bytes.data()), region.Bytes.size());
  }
  // The checksum is computed before its own bytes are appended, so it covers all from the opening
  // mark to the last region.
  PutLe(out, Crc32(out, out.size()), 4);
  out.append(kClosingMark, sizeof(kClosingMark));
  return out;
}

bool DecodeJournal(const std::string& bytes, RollbackJournal& journal) {
  // Keeps the subtraction below from wrapping and the fixed-position reads inside bytes.
  if (bytes.size() < kHeadBytes + kTailBytes) return false;
  if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return false;
  const std::size_t body = bytes.size() - kTailBytes;
  if (std::memcmp(bytes.data() + body + 4, kClosingMark, sizeof(kClosingMark)) != 0) return false;
  if (GetLe(bytes, body, 4) != Crc32(bytes, body)) return false;
  // Filled apart, so that a refused journal leaves the caller's as it was.
  RollbackJournal read;
  read.Length = GetLe(bytes, sizeof(kMagic), 8);
  const std::uint64_t count = GetLe(bytes, sizeof(kMagic) + 8, 4);
  std::size_t pos = kHeadBytes;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (body - pos < kRegionHeadBytes) return false;
    JournalRegion region;
    region.Offset = static_cast<std::uint32_t>(GetLe(bytes, pos, 4));
    const std::uint64_t length = GetLe(bytes, pos + 4, 4);
    pos += kRegionHeadBytes;
    // pos never passes body, so the difference cannot wrap. With body 40 and pos 28, a length of
    // 12 fits and 13 is refused.
    if (body - pos < length) return false;
    region.Bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                        bytes.begin() + static_cast<std::ptrdiff_t>(pos + length));
    pos += length;
    read.Regions.push_back(std::move(region));
  }
  if (pos != body) return false;
  journal = std::move(read);
  return true;
}

JournalState ReadJournal(const std::string& path, RollbackJournal& journal, int& error) {
  std::string bytes;
  error = os::ReadWholeFile(path, kMaxJournalBytes, bytes);
  if (error == ENOENT) {
    error = 0;
    return JournalState::Absent;
  }
  if (error == EFBIG) {
    // No journal this program writes is that large.
    error = 0;
    return JournalState::Torn;
  }
  if (error != 0) return JournalState::Unreadable;
  return DecodeJournal(bytes, journal) ? JournalState::Whole : JournalState::Torn;
}

// A failed step does not stop the rest, so as much as possible is restored. The flush comes last
// to cover both the writes and the new length.
int ApplyJournal(const os::File& file, const RollbackJournal& journal) {
  int firstError = 0;
  auto note = [&firstError](int error) {
    if (firstError == 0) firstError = error;
  };
  for (const JournalRegion& region : journal.Regions) {
    const os::IoResult written = file.WriteAt(region.Offset, region.Bytes.data(), region.Bytes.size());
    // A short write that carries no error is reported as EIO.
    if (!written.Complete(region.Bytes.size())) note(written.error != 0 ? written.error : EIO);
  }
  if (const int error = file.Truncate(journal.Length); error != 0) note(error);
  if (const int error = file.SyncData(); error != 0) note(error);
  return firstError;
}

// Needs got <= count. Where regions overlap, the later one wins. For offset 100, count 50 and got
// 10, a region of 10 bytes at 120 lands at bytes + 20 and raises got to 30, with zeros between; a
// limit of 125 then returns 25.
std::size_t OverlayRegions(const std::vector<JournalRegion>& regions, std::uint64_t limit, std::uint64_t offset,
                           std::uint8_t* bytes, std::size_t count, std::size_t got) {
  // What a write leaves between the old end and its start reads as zeros.
  std::memset(bytes + got, 0, count - got);
  for (const JournalRegion& region : regions) {
    const std::uint64_t start = std::max<std::uint64_t>(region.Offset, offset);
    const std::uint64_t end = std::min<std::uint64_t>(region.Offset + region.Bytes.size(), offset + count);
    if (start >= end) continue;
    std::memcpy(bytes + (start - offset), region.Bytes.data() + (start - region.Offset), end - start);
    got = std::max<std::size_t>(got, static_cast<std::size_t>(end - offset));
  }
  if (offset >= limit) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(got, limit - offset));
}

}  // namespace quildo
