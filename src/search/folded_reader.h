#pragma once

// Reads entries by their place in the file, in the order a folded index
// gives them, which jumps between the regions byte order keeps apart
// ("Bank" among the capitals, "bank" among the small letters).

#include <array>
#include <cstdint>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"
#include "dict/records.h"

namespace quildo::search {

// A place in a block's walk: an entry, and the headword before it, whose
// leading bytes the entry's own prefix takes. A step writes only the next
// entry's suffix behind the bytes it keeps, so no step copies a prefix.
struct WalkPoint {
  std::uint16_t Pos = 1;  // of the entry's length word; 1 at the block's start
  std::uint16_t Size = 0;
  // Eight bytes of room behind the capacity for copies in eights.
  std::array<std::uint8_t, Text::kCapacity + 8> Bytes{};

  // The headword of the entry at Pos, laid out as e, into word.
  void Expand(const std::uint8_t* block, const EntryLayout& e, Text& word) const;
  void CopyFrom(const WalkPoint& other);
};

// One block copied from a dictionary, and how far its headwords are known.
struct PlacedBlock {
  BlockBytes Bytes{};
  std::uint16_t Block = format::kNoBlock;
  std::uint16_t Size = 0;  // 0: nothing read
  std::uint32_t Epoch = 0;
  WalkPoint Walk;
  // The first entry given from the block in the look-up of AnchorLookUp:
  // the next look-up, a letter longer, begins at or after it.
  WalkPoint Anchor;
  std::uint32_t AnchorLookUp = 0;
  std::uint32_t LastUse = 0;
};

// A reader of one dictionary with two blocks, so that a list that goes to
// and fro between two regions of the file reads each block once.
class PlacedReader {
 public:
  // The entry whose length word is at pos of block, into entry (its
  // example not fetched). False when the block cannot be read or holds no
  // entry there. Call under dict's Lock.
  bool Read(Dictionary& dict, std::uint16_t block, std::uint16_t pos, ResultEntry& entry);
  // Its headword alone.
  bool ReadWord(Dictionary& dict, std::uint16_t block, std::uint16_t pos, Text& word);
  // A new look-up begins: the first entry it reads from each block is
  // where the next one goes on from in it.
  void BeginLookUp() { ++lookUps_; }

 private:
  PlacedBlock* Load(Dictionary& dict, std::uint16_t block);
  // Walks b's headwords up to pos; the layout of the entry there.
  bool WalkTo(PlacedBlock& b, std::uint16_t pos, bool withBody, EntryLayout& layout);

  std::array<PlacedBlock, 2> blocks_{};
  std::uint32_t uses_ = 0;
  std::uint32_t lookUps_ = 1;
};

}  // namespace quildo::search
