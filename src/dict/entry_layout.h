#pragma once

#include <cstdint>

#include "dict/byte_ops.h"
#include "dict/format.h"
#include "dict/text.h"

namespace quildo {

// Where the parts of one entry lie in its block. Positions count from 1
// (1 = the block's first byte), as cursors do.
struct EntryLayout {
  std::uint16_t EntryLength = 0;  // 0: the block's entries end here
  std::uint8_t PrefixLength = 0;
  std::uint16_t SuffixPos = 0;
  std::uint16_t SuffixLength = 0;
  // Set when the entry is not whole inside the block (or there is no room
  // for an end mark): the block is damaged and its entries end here.
  bool Damaged = false;
  // The body, filled only when asked for.
  std::uint8_t Attribute = 0;
  std::uint16_t TranslationPos = 0;
  std::uint16_t TranslationLength = 0;
  std::uint16_t ExtPos = 0;  // type byte of the first extended field
  std::uint8_t ExtType = 0;  // 0 = no extended part

  bool AtEnd() const { return EntryLength == 0; }
  // Position of the following entry (or end mark).
  std::uint16_t NextPos(std::uint16_t pos) const { return format::NextEntryPos(pos, EntryLength); }
};

// Reads the entry whose length word is at position pos of a block of
// blockSize bytes, all but its body. Nothing outside the block is read: an
// entry that does not lie whole inside it reads as the end of the block,
// marked Damaged. Inline, as the look-up's walk through a block calls it for
// every entry it passes.
inline EntryLayout ReadHeadwordLayout(const std::uint8_t* block, std::uint16_t blockSize, std::uint16_t pos) {
  // One object returned on every path, so that it is built in place: a
  // copy of a temporary made of narrow fields stalls the loads that read it.
  EntryLayout e;
  // The length word must lie inside the block; an entry that ends exactly
  // at the block's end leaves no room for the end mark.
  // A damaged entry ends the block's entries: e then holds no other field.
  e.Damaged = pos == 0 || static_cast<std::uint32_t>(pos) + 1 > blockSize;
  if (e.Damaged) return e;
  const std::uint16_t length = format::GetWord(block + pos - 1);
  if (length == 0) return e;
  // The position of the entry's last byte.
  const auto entryLast = static_cast<std::uint32_t>(pos + format::kEntryHeadSize + length - 1);
  e.Damaged = entryLast > blockSize;
  if (e.Damaged) return e;
  const auto suffixPos = static_cast<std::uint16_t>(pos + format::kEntryHeadSize);
  const int n = detail::SuffixLength(block, blockSize, suffixPos, entryLast);
  // The suffix's zero and the attribute byte must both lie inside the entry.
  e.Damaged = n < 0 || static_cast<std::uint32_t>(n) + 2 > length;
  if (e.Damaged) return e;
  e.EntryLength = length;
  e.PrefixLength = block[pos - 1 + format::kEntryLengthSize];
  e.SuffixPos = suffixPos;
  e.SuffixLength = static_cast<std::uint16_t>(n);
  return e;
}

// The same, with the body when withBody is set.
EntryLayout ReadEntryLayout(const std::uint8_t* block, std::uint16_t blockSize, std::uint16_t pos, bool withBody);

// The entry's full headword: the first PrefixLength bytes of previous, then
// its stored suffix, cut at 255 bytes.
void ExpandHeadword(const std::uint8_t* block, const EntryLayout& entry, const Text& previous, Text& word);

// The zero-terminated text that starts at position pos, stopping at the
// block's end, cut at 255 bytes.
Text TextAt(const std::uint8_t* block, std::uint16_t blockSize, std::uint32_t pos);

}  // namespace quildo
