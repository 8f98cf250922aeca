#pragma once

#include <cstdint>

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
  std::uint16_t NextPos(std::uint16_t pos) const {
    return format::NextEntryPos(pos, EntryLength);
  }
};

// Reads the entry whose length word is at position pos of a block of
// blockSize bytes. Nothing outside the block is read: an entry that does
// not lie whole inside it reads as the end of the block, marked Damaged.
EntryLayout ReadEntryLayout(const std::uint8_t* block, std::uint16_t blockSize, std::uint16_t pos,
                            bool withBody);

// The entry's full headword: the first PrefixLength bytes of previous, then
// its stored suffix, cut at 255 bytes.
void ExpandHeadword(const std::uint8_t* block, const EntryLayout& entry, const Text& previous, Text& word);

// The zero-terminated text that starts at position pos, stopping at the
// block's end, cut at 255 bytes.
Text TextAt(const std::uint8_t* block, std::uint16_t blockSize, std::uint32_t pos);

}  // namespace quildo
