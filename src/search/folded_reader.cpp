#include "search/folded_reader.h"

#include <algorithm>

#include "dict/byte_ops.h"
#include "dict/entry_layout.h"

namespace quildo::search {

namespace {

// The prefix an entry takes from the headword before, which cannot be
// longer than that headword.
std::size_t Taken(const EntryLayout& e, std::size_t before) { return std::min<std::size_t>(e.PrefixLength, before); }

// The suffix's bytes, cut at the capacity as every text is.
std::size_t Kept(const EntryLayout& e, std::size_t taken) {
  return std::min<std::size_t>(e.SuffixLength, Text::kCapacity - taken);
}

// The headword of size bytes at bytes made the one of the entry laid out as
// e in a block of blockSize bytes; its new size. In line: the walk through a
// block takes this step for every entry it passes.
inline std::uint16_t Step(std::uint8_t* bytes, std::uint16_t size, const std::uint8_t* block, std::uint16_t blockSize,
                          const EntryLayout& e) {
  const std::size_t taken = Taken(e, size);
  const std::size_t count = Kept(e, taken);
  const std::uint8_t* suffix = block + e.SuffixPos - 1;
  // Eight bytes past the suffix are read too where the block has them.
  if (static_cast<std::size_t>(suffix - block) + count + 8 <= blockSize)
    detail::CopyInEights(bytes + taken, suffix, count);
  else
    detail::CopyShort(bytes + taken, suffix, count);
  return static_cast<std::uint16_t>(taken + count);
}

}  // namespace

void WalkPoint::Expand(const std::uint8_t* block, const EntryLayout& e, Text& word) const {
  const std::size_t taken = Taken(e, Size);
  word.Assign(Bytes.data(), taken);
  word.Append(block + e.SuffixPos - 1, Kept(e, taken));
}

void WalkPoint::CopyFrom(const WalkPoint& other) {
  Pos = other.Pos;
  Size = other.Size;
  detail::CopyShort(Bytes.data(), other.Bytes.data(), Size);
}

PlacedBlock* PlacedReader::Load(Dictionary& dict, std::uint16_t block) {
  const std::uint32_t epoch = dict.BlockEpoch();
  PlacedBlock* chosen = &blocks_[0];
  for (PlacedBlock& b : blocks_) {
    if (b.Size != 0 && b.Block == block && b.Epoch == epoch) {
      b.LastUse = ++uses_;
      return &b;
    }
    if (b.LastUse < chosen->LastUse) chosen = &b;
  }
  PlacedBlock& b = *chosen;
  b.Size = 0;
  const std::uint16_t size = dict.BlockSize();
  if (size == 0 || size > b.Bytes.size() || !dict.ReadBlock(block, b.Bytes.data())) return nullptr;
  b.Block = block;
  b.Size = size;
  b.Epoch = epoch;
  b.Walk.Pos = 1;
  b.Walk.Size = 0;
  b.Anchor.Pos = 1;
  b.Anchor.Size = 0;
  b.AnchorLookUp = 0;
  b.LastUse = ++uses_;
  return &b;
}

bool PlacedReader::WalkTo(PlacedBlock& b, std::uint16_t pos, bool withBody, EntryLayout& layout) {
  // Headwords are stored as the bytes they share with the one before and
  // the rest, so a place before the walk's is reached from the start.
  if (pos < b.Walk.Pos) {
    if (pos >= b.Anchor.Pos) {
      b.Walk.CopyFrom(b.Anchor);
    } else {
      b.Walk.Pos = 1;
      b.Walk.Size = 0;
    }
  }
  // In locals: the byte stores of each step could alias the walk's fields,
  // which would be read back on every step.
  const std::uint8_t* block = b.Bytes.data();
  const std::uint16_t blockSize = b.Size;
  std::uint8_t* bytes = b.Walk.Bytes.data();
  std::uint16_t at = b.Walk.Pos;
  std::uint16_t size = b.Walk.Size;
  bool found = false;
  for (;;) {
    const EntryLayout e = ReadHeadwordLayout(block, blockSize, at);
    if (e.AtEnd() || at > pos) break;
    if (at == pos) {
      layout = withBody ? ReadEntryLayout(block, blockSize, pos, true) : e;
      found = !layout.AtEnd();
      break;
    }
    size = Step(bytes, size, block, blockSize, e);
    at = e.NextPos(at);
  }
  b.Walk.Pos = at;
  b.Walk.Size = size;
  return found;
}

bool PlacedReader::ReadWord(Dictionary& dict, std::uint16_t block, std::uint16_t pos, Text& word) {
  PlacedBlock* b = Load(dict, block);
  EntryLayout layout;
  if (b == nullptr || !WalkTo(*b, pos, false, layout)) return false;
  b->Walk.Expand(b->Bytes.data(), layout, word);
  return true;
}

bool PlacedReader::Read(Dictionary& dict, std::uint16_t block, std::uint16_t pos, ResultEntry& entry) {
  PlacedBlock* b = Load(dict, block);
  EntryLayout layout;
  if (b == nullptr || !WalkTo(*b, pos, true, layout)) return false;
  if (b->AnchorLookUp != lookUps_) {
    b->AnchorLookUp = lookUps_;
    b->Anchor.CopyFrom(b->Walk);
  }
  b->Walk.Expand(b->Bytes.data(), layout, entry.Word);
  entry.Translation.Assign(b->Bytes.data() + layout.TranslationPos - 1, layout.TranslationLength);
  entry.Block = block;
  entry.ExtType = layout.ExtType;
  entry.ExtPos = layout.ExtType != 0 ? layout.ExtPos : 0;
  return true;
}

}  // namespace quildo::search
