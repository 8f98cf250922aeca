#pragma once

// Reading every entry that can still be read from a damaged dictionary, for
// a sound new file to be built from them, and telling what was left behind.

#include <cstdint>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "dict/dictionary.h"

namespace quildo {

enum class SalvageLoss : std::uint8_t {
  BlockNumberTooHigh,  // the index names a block at or above 32767; not read
  BlockRepeated,       // a later index entry names a block read already
  BlockMissing,        // the file ends before the block begins
  BlockCut,            // the file ends inside the block; what stood after that is lost
  EntriesDamaged,      // an entry that runs past its block or lacks its parts ends the block
  SplitCopy,           // a copy left by an interrupted split: out of its block's key range,
                       // and the same entry is read in order elsewhere
  TranslationCut,      // kept, but its translation or example is longer than 255 bytes
  FieldsDropped,       // kept, but extended fields other than the example are not kept
};

// One loss, where it was found. Positions in a block count from 1.
struct SalvageNote {
  SalvageLoss Loss = SalvageLoss::BlockMissing;
  std::uint16_t IndexPos = 0;
  std::uint16_t Block = 0;
  std::uint16_t BytePos = 0;  // 0: the block as a whole
  Text Word;                  // the entry's headword, where there is one
  std::string Message;        // an English sentence
};

struct Salvage {
  // Every entry read, in index order and in block order within a block.
  std::vector<BuildEntry> Entries;
  // Where each entry of Entries was read, for the report.
  std::vector<SalvageNote> Notes;
  // Entries kept although out of their block's key range: a build sorts them
  // into place.
  std::size_t OutOfOrderKept = 0;
};

// Reads the blocks of a usable dictionary in index order, through no block
// buffer of its own (its cursor is left alone).
Salvage SalvageEntries(const Dictionary& dictionary);

// E.g. "block 3 (index position 2), byte 17: ..."; the place, then the message.
std::string DescribeNote(const SalvageNote& note);

}  // namespace quildo
