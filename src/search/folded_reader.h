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

// One block copied from a dictionary, and how far its headwords are known.
struct PlacedBlock {
  BlockBytes Bytes{};
  std::uint16_t Block = format::kNoBlock;
  std::uint16_t Size = 0;  // 0: nothing read
  std::uint32_t Epoch = 0;
  std::uint16_t WalkPos = 1;  // an entry whose headword follows WalkWord
  Text WalkWord;              // the headword before WalkPos; empty at the block's start
  // The same for the first entry given from the block in the look-up of
  // AnchorLookUp: the next look-up, a letter longer, begins at or after it.
  std::uint16_t AnchorPos = 1;
  Text AnchorWord;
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
