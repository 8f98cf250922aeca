#include "search/folded_reader.h"

#include "dict/entry_layout.h"

namespace quildo::search {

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
  b.WalkPos = 1;
  b.WalkWord.Clear();
  b.AnchorPos = 1;
  b.AnchorWord.Clear();
  b.AnchorLookUp = 0;
  b.LastUse = ++uses_;
  return &b;
}

bool PlacedReader::WalkTo(PlacedBlock& b, std::uint16_t pos, bool withBody, EntryLayout& layout) {
  // Headwords are stored as the bytes they share with the one before and
  // the rest, so a place before the walk's is reached from the start.
  if (pos < b.WalkPos) {
    const bool fromAnchor = pos >= b.AnchorPos;
    b.WalkPos = fromAnchor ? b.AnchorPos : std::uint16_t{1};
    if (fromAnchor)
      b.WalkWord.Assign(b.AnchorWord.data(), b.AnchorWord.size());
    else
      b.WalkWord.Clear();
  }
  for (;;) {
    const EntryLayout e = ReadHeadwordLayout(b.Bytes.data(), b.Size, b.WalkPos);
    if (e.AtEnd() || b.WalkPos > pos) return false;
    if (b.WalkPos == pos) {
      layout = withBody ? ReadEntryLayout(b.Bytes.data(), b.Size, pos, true) : e;
      return !layout.AtEnd();
    }
    ExpandHeadword(b.Bytes.data(), e, b.WalkWord, b.WalkWord);
    b.WalkPos = e.NextPos(b.WalkPos);
  }
}

bool PlacedReader::ReadWord(Dictionary& dict, std::uint16_t block, std::uint16_t pos, Text& word) {
  PlacedBlock* b = Load(dict, block);
  EntryLayout layout;
  if (b == nullptr || !WalkTo(*b, pos, false, layout)) return false;
  ExpandHeadword(b->Bytes.data(), layout, b->WalkWord, word);
  return true;
}

bool PlacedReader::Read(Dictionary& dict, std::uint16_t block, std::uint16_t pos, ResultEntry& entry) {
  PlacedBlock* b = Load(dict, block);
  EntryLayout layout;
  if (b == nullptr || !WalkTo(*b, pos, true, layout)) return false;
  if (b->AnchorLookUp != lookUps_) {
    b->AnchorLookUp = lookUps_;
    b->AnchorPos = pos;
    b->AnchorWord.Assign(b->WalkWord.data(), b->WalkWord.size());
  }
  ExpandHeadword(b->Bytes.data(), layout, b->WalkWord, entry.Word);
  entry.Translation.Assign(b->Bytes.data() + layout.TranslationPos - 1, layout.TranslationLength);
  entry.Block = block;
  entry.ExtType = layout.ExtType;
  entry.ExtPos = layout.ExtType != 0 ? layout.ExtPos : 0;
  return true;
}

}  // namespace quildo::search
