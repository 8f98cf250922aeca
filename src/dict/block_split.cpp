// Splitting a full block: its upper part moves to a new block.

#include <cstring>

#include "dict/editable_dictionary.h"
#include "dict/entry_layout.h"

namespace quildo {

namespace {

// The split entry starts between 40 % and 60 % of the block.
std::uint16_t SplitStart(std::uint16_t blockSize) { return static_cast<std::uint16_t>((4u * blockSize) / 10u); }
std::uint16_t SplitEnd(std::uint16_t blockSize) { return static_cast<std::uint16_t>((6u * blockSize + 5u) / 10u); }

}  // namespace

// The split entry is the shortest headword among those that begin before
// hi, from the first that begins at or after lo; a short one keeps the new
// index key short. When no entry begins at or after lo, the last entry is
// split off; a block of one entry cannot be split.
EditableDictionary::SplitResult EditableDictionary::SplitBlock() {
  const std::uint16_t size = BlockSize();
  const std::uint16_t lo = SplitStart(size);
  const std::uint16_t hi = SplitEnd(size);
  Cursor.EntryPos = 1;
  Cursor.PrevWord.Clear();
  DecodeEntry();
  std::size_t entries = 0;
  std::uint16_t lastPos = 0;
  Text lastWord;
  while (Cursor.EntryPos < lo && Cursor.EntryLength != 0) {
    ++entries;
    lastPos = Cursor.EntryPos;
    lastWord = Cursor.Word;
    AdvanceCursor();
  }
  Text best;
  std::uint16_t bp = 0;
  if (Cursor.EntryLength == 0) {
    if (entries < 2) return {SplitOutcome::NoSplitPoint, {}};
    best = lastWord;
    bp = lastPos;
  } else {
    best = Cursor.Word;
    bp = Cursor.EntryPos;
    while (Cursor.EntryPos < hi && Cursor.EntryLength != 0) {
      if (Cursor.Word.size() < best.size()) {
        best = Cursor.Word;
        bp = Cursor.EntryPos;
      }
      AdvanceCursor();
    }
  }
  if (!RoomForSlot(best)) return {SplitOutcome::NoIndexRoom, {}};
  // Directly behind this block: an equal first word in the next slot must
  // not put the new block after the next one.
  std::uint16_t newBlock = 0;
  InsertIndexSlotAt(best, static_cast<std::uint16_t>(Cursor.IndexPos + 1), newBlock);

  // The split entry takes its full headword; the entries behind it keep
  // their encoding, as their predecessors do not change.
  BlockBytes upper{};
  const std::uint8_t* const from = BlockBuffer.data() + bp - 1;
  const std::uint16_t length = format::GetWord(from);
  const std::uint8_t prefix = from[format::kEntryLengthSize];
  format::PutWord(upper.data(), static_cast<std::uint16_t>(length + prefix));
  upper[format::kEntryLengthSize] = 0;
  std::uint8_t* const suffix = upper.data() + format::kEntryHeadSize;
  if (prefix != 0) std::memcpy(suffix, best.data(), prefix);
  // The rest of the block from the split entry's suffix on.
  std::memcpy(suffix + prefix, from + format::kEntryHeadSize,
              static_cast<std::size_t>(size) - (bp - 1) - format::kEntryHeadSize);

  // The new block is written before the index names it, and the index
  // names it before the old block lets its entries go.
  const std::uint32_t offset = format::BlockOffset(IndexSize(), size, newBlock);
  if (const EditStep s = WriteAt(offset, upper.data(), size); s.Stops()) return {SplitOutcome::Stopped, s.Outcome()};
  if (const EditStep s = WriteIndexThenHeader(); s.Stops()) return {SplitOutcome::Stopped, s.Outcome()};
  std::fill(BlockBuffer.begin() + (bp - 1), BlockBuffer.begin() + size, 0);
  if (const EditStep s = WriteBlock(Cursor.Block); s.Stops()) return {SplitOutcome::Stopped, s.Outcome()};
  return {SplitOutcome::Split, {}};
}

}  // namespace quildo
