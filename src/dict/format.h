#pragma once

// Byte layout of a dictionary file. Integers are 16-bit little-endian words.
//
//   offset 0          header, 256 bytes
//   offset 256        index area, IndexSize bytes
//   256 + IndexSize   data blocks 0, 1, 2 ..., BlockSize bytes each
//
// Header words (the other header bytes are kept as they are):
//
//   field          major 1 and above       major 0
//   version        0x8C                    0x8C   (major version: byte 0x8D)
//   block size     0x92  (major 3: x 16)   0x90
//   index size     0x98                    0x96
//   index entries  0x9C                    0x9C
//   block count    0x9E                    -      (0x9E holds the entry count)
//   entry count    0xA0                    0x9E and 0xA0
//
// In memory the header is normalised to the left column (NormaliseHeader).
//
// Index area: one entry per block in headword order, then the terminator,
// then zeros to the area's end:
//
//   entry       block number (word) | first headword | 0x00
//   terminator  0x0000 | 0x00              (block 0 with an empty headword)
//
// Data block: entries one after another, then the end mark (a zero length
// word) and zeros to the block's end. Headwords are prefix-compressed
// against the entry before in the same block:
//
//   entry   length (word) | prefix length (byte) | suffix | 0x00 |
//           attribute (byte) | translation | [extended fields]
//
// The length counts the bytes after the 3-byte head (length word and prefix
// byte), so the next entry begins EntryHeadSize + length bytes on. With the
// extended bit (0x10) in the attribute, the translation ends with 0x00 and
// fields follow: type byte | text | 0x00 ..., closed by the type 0x80; type
// 0x01 is the example.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quildo::format {

inline constexpr std::size_t kHeaderSize = 256;
// The header is read together with the first byte of the index area.
inline constexpr std::size_t kHeaderReadSize = 257;
inline constexpr std::uint32_t kIndexAreaOffset = 256;

// Header fields of major version 1 and above (and of a normalised header).
inline constexpr std::size_t kVersionOffset = 0x8C;
inline constexpr std::size_t kBlockSizeOffset = 0x92;
inline constexpr std::size_t kIndexSizeOffset = 0x98;
inline constexpr std::size_t kIndexCountOffset = 0x9C;
inline constexpr std::size_t kBlockCountOffset = 0x9E;
inline constexpr std::size_t kEntryCountOffset = 0xA0;

// Header fields of major version 0.
inline constexpr std::size_t kV0BlockSizeOffset = 0x90;
inline constexpr std::size_t kV0Word92Offset = 0x92;
inline constexpr std::size_t kV0IndexSizeOffset = 0x96;
inline constexpr std::size_t kV0EntryCountOffset = 0x9E;
inline constexpr std::size_t kWord94Offset = 0x94;

// Major version 3 stores the block size in units of this many bytes.
inline constexpr std::uint16_t kV3BlockSizeUnit = 16;

inline constexpr std::size_t kMaxBlockSize = 8192;
inline constexpr std::size_t kMaxIndexEntries = 4096;
// The terminator of the index area: block 0 with an empty headword.
inline constexpr std::size_t kIndexTerminatorSize = 3;
// Per index entry: the block number and the zero after the headword.
inline constexpr std::size_t kIndexEntryOverhead = 3;
// Block numbers at or above this are unsupported; a cursor uses it for
// "no block".
inline constexpr std::uint16_t kNoBlock = 0x7FFF;

// An entry: length word, prefix byte, suffix, zero, attribute, body.
inline constexpr std::size_t kEntryLengthSize = 2;
inline constexpr std::size_t kEntryHeadSize = 3;
inline constexpr std::size_t kEndMarkSize = 2;
inline constexpr std::uint8_t kAttributeExtended = 0x10;
inline constexpr std::uint8_t kAttributePlain = 0x80;
inline constexpr std::uint8_t kAttributeWithExample = 0x90;
// Extended part: a type byte with this bit set introduces a field that is
// not text; 0x80 ends the list; type 1 is the example.
inline constexpr std::uint8_t kFieldNotText = 0x10;
inline constexpr std::uint8_t kFieldListEnd = 0x80;
inline constexpr std::uint8_t kFieldExample = 0x01;

// Whether an entry whose first extended field has this type byte (0: no
// extended part) has an example to show: only a text field holds one.
inline bool HoldsTextExample(std::uint8_t extType) {
  return extType != 0 && extType != kFieldListEnd && (extType & kFieldNotText) == 0;
}

using HeaderBytes = std::array<std::uint8_t, kHeaderReadSize>;

inline std::uint16_t GetWord(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline void PutWord(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::uint8_t MajorVersion(const HeaderBytes& header) { return header[kVersionOffset + 1]; }

// Position of the entry (or end mark) behind the entry at pos whose length
// word is entryLength; positions count from 1, as cursors do.
inline std::uint16_t NextEntryPos(std::uint16_t pos, std::uint16_t entryLength) {
  return static_cast<std::uint16_t>(pos + entryLength + kEntryHeadSize);
}

// Patches the counts into a header as the file stores it (or as it is
// normalised): index entries and entries, and the block count, which major
// version 0 keeps as a second entry count instead.
void PutCounts(std::uint8_t* header, std::uint8_t majorVersion, std::uint16_t indexCount, std::uint16_t blockCount,
               std::uint16_t entryCount);

// Moves the fields of a version-0 header to the version-1 offsets and turns
// a version-3 block size into bytes, in place.
void NormaliseHeader(HeaderBytes& header);

// File offset of a data block, in 32-bit arithmetic.
inline std::uint32_t BlockOffset(std::uint16_t indexSize, std::uint16_t blockSize, std::uint16_t block) {
  return kIndexAreaOffset + indexSize + static_cast<std::uint32_t>(block) * blockSize;
}

}  // namespace quildo::format
