#pragma once

// Byte layout of a dictionary file: a 256-byte header, the index area at
// offset 256, then fixed-size data blocks. Integers are little-endian.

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

inline std::uint16_t GetWord(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline void PutWord(std::uint8_t* p, std::uint16_t value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::uint8_t MajorVersion(const HeaderBytes& header) {
  return header[kVersionOffset + 1];
}

// Moves the fields of a version-0 header to the version-1 offsets and turns
// a version-3 block size into bytes, in place.
void NormaliseHeader(HeaderBytes& header);

// File offset of a data block, in 32-bit arithmetic.
inline std::uint32_t BlockOffset(std::uint16_t indexSize, std::uint16_t blockSize, std::uint16_t block) {
  return kIndexAreaOffset + indexSize + static_cast<std::uint32_t>(block) * blockSize;
}

}  // namespace quildo::format
