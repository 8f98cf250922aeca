/*
 * Brings a header read from a file to one in-memory layout, whatever its major version, and
 * patches counts into a header in either layout.
 */
#include "dict/format.h"

namespace quildo::format {

namespace {
void CopyWord(HeaderBytes& h, std::size_t from, std::size_t to) {
  h[to] = h[from];
  h[to + 1] = h[from + 1];
}
}  // namespace

void PutCounts(std::uint8_t* header, std::uint8_t majorVersion, std::uint16_t indexCount, std::uint16_t blockCount,
               std::uint16_t entryCount) {
  PutWord(header + kIndexCountOffset, indexCount);
  // Major version 0 drops blockCount and gets the entry count in both words: 500 entries put 500
  // at 0x9E and at 0xA0.
  PutWord(header + kBlockCountOffset, majorVersion == 0 ? entryCount : blockCount);  // kV0EntryCountOffset
  PutWord(header + kEntryCountOffset, entryCount);
}

// The version byte stays as it was, so a second call would convert again: a version-3 block size
// stored as 128 becomes 2048, then 32768.
void NormaliseHeader(HeaderBytes& header) {
  switch (MajorVersion(header)) {
    case 0:
      // The order matters: each copy reads a word before a later copy
      // overwrites it.
      CopyWord(header, kV0EntryCountOffset, kEntryCountOffset);
      CopyWord(header, kV0IndexSizeOffset, kIndexSizeOffset);
      PutWord(header.data() + kV0IndexSizeOffset, kIndexAreaOffset);
      CopyWord(header, kV0Word92Offset, kWord94Offset);
      CopyWord(header, kV0BlockSizeOffset, kBlockSizeOffset);
      break;
    case 3: {
      const auto stored = GetWord(header.data() + kBlockSizeOffset);
      PutWord(header.data() + kBlockSizeOffset, static_cast<std::uint16_t>(stored * kV3BlockSizeUnit));
      break;
    }
    default:
      break;
  }
}

}  // namespace quildo::format
