// Entry writing inside one block: insertion with prefix re-encoding,
// removal, and the walk helpers that the edits share.

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>

#include "dict/check.h"
#include "dict/edit_undo.h"
#include "dict/editable_dictionary.h"
#include "dict/entry_codec.h"
#include "dict/entry_layout.h"

namespace quildo {

void EditableDictionary::AdvanceCursor() {
  Cursor.EntryPos = format::NextEntryPos(Cursor.EntryPos, Cursor.EntryLength);
  Cursor.PrevWord = Cursor.Word;
  DecodeEntry();
}

std::uint16_t EditableDictionary::UsedBytes() {
  std::uint16_t pos = 1;
  for (;;) {
    const EntryLayout entry = ReadEntryLayout(BlockBuffer.data(), BlockSize(), pos, false);
    if (entry.AtEnd()) return static_cast<std::uint16_t>(pos - 1);
    pos = entry.NextPos(pos);
  }
}

void EditableDictionary::SeekBlockEnd() {
  Cursor.EntryPos = 1;
  Cursor.PrevWord.Clear();
  DecodeEntry();
  while (Cursor.EntryLength != 0) AdvanceCursor();
}

EditStep EditableDictionary::LoadBlockForEdit(std::uint16_t block) {
  LoadBlock(block);
  if (LoadFailed) return EditStep::StopWith(ReadFailure(block, 0));
  return EditStep::GoOn();
}

EditStep EditableDictionary::MoveToBlockStart(std::uint16_t indexPos) {
  Cursor.IndexPos = indexPos;
  Cursor.Block = Index.Block(indexPos);
  if (EditStep s = LoadBlockForEdit(Cursor.Block); s.Stops()) return s;
  Cursor.PrevWord.Clear();
  Cursor.EntryPos = 1;
  DecodeEntry();
  return EditStep::GoOn();
}

// Puts Cursor (and c) on the first entry whose headword is not below word,
// or on the end mark of the last block. The look-up starts cold, whatever
// the cursor held before; past a block's last entry the place is the next
// block's first entry, where a run of equal headwords may begin.
// The block that the index gives the word is checked sound: the walk
// relies on all its entries, and a damaged one may hide the word's place
// or the entry itself. Of the next block only the first headword counts
// here; the edit checks it before it writes it.
EditStep EditableDictionary::SeekFirstNotBelow(const Text& word, EntryCursor& c) {
  InitCursor(work_);
  InitCursor(c);
  LookupLocked(word, work_);
  c = Cursor;
  if (LoadFailed) return EditStep::StopWith(ReadFailure(Cursor.Block, 0));
  if (EditStep s = CheckBlockSound(); s.Stops()) return s;
  if (c.EntryLength == 0 && c.IndexPos < IndexCount()) {
    if (EditStep s = MoveToBlockStart(static_cast<std::uint16_t>(c.IndexPos + 1)); s.Stops()) return s;
    c = Cursor;
  }
  return EditStep::GoOn();
}

// The last headword of the block at position, when that block is sound: the
// bound below the first headword of the block after it.
std::optional<Text> EditableDictionary::LastHeadwordOf(std::uint16_t position) const {
  BlockBytes bytes;
  const std::uint16_t block = Index.Block(position);
  if (!ReadBlock(block, bytes.data())) return std::nullopt;
  const Text key(Index.Word(position));
  const Text next(Index.Word(position + 1));
  const BlockNeighbours neighbours{key, next, nullptr, FirstWordRule::NotAbove};
  BlockFindings found = CheckBlock(bytes.data(), BlockSize(), position, block, neighbours);
  if (found.Violation) return std::nullopt;
  return found.LastWord;
}

// Where the file's index holds the block at position: a deletion earlier
// in this change may have taken a block before it out of the index, and a
// split put one in.
std::uint16_t EditableDictionary::PositionInFile(std::uint16_t position) const {
  if (undo_ == nullptr) return position;
  const IndexSlots& before = undo_->IndexAtBegin();
  for (std::size_t i = 1; i + 1 < before.size(); ++i) {
    if (before.Block(i) == Index.Block(position)) return static_cast<std::uint16_t>(i);
  }
  return position;
}

// The edits move and re-encode entries on the assumption that the block in
// the buffer is sound, so it is checked as quildo-tool check checks it.
// A damaged block before it gives no bound: its fault is not this edit's.
EditStep EditableDictionary::CheckBlockSound() {
  const std::uint16_t at = Cursor.IndexPos;
  const Text key(Index.Word(at));
  const Text next(Index.Word(at + 1));
  const std::optional<Text> previousLast = at > 1 ? LastHeadwordOf(static_cast<std::uint16_t>(at - 1)) : std::nullopt;
  const BlockNeighbours neighbours{key, next, previousLast ? &*previousLast : nullptr, FirstWordRule::NotAbove};
  BlockFindings found = CheckBlock(BlockBuffer.data(), BlockSize(), at, Cursor.Block, neighbours);
  if (!found.Violation) return EditStep::GoOn();
  found.Violation->Place.IndexPos = PositionInFile(at);
  return RefuseDamagedBlock(Cursor.Block, std::move(*found.Violation));
}

bool EditableDictionary::InsertEntryInBlock(const Text& word, const Text& translation, const Text& example) {
  const std::size_t used = UsedBytes();
  if (used + word.size() + translation.size() + example.size() + FitMargin(example) > BlockSize()) return false;
  std::uint8_t* const at = BlockBuffer.data() + Cursor.EntryPos - 1;
  // The entry that will follow the new one shares at least as much with it
  // as with its old predecessor, so its prefix can only grow by d.
  std::size_t d = 0;
  if (Cursor.EntryLength != 0) {
    const std::size_t old = at[2];
    const std::size_t grown = CommonPrefixLength(word, Cursor.Word);
    if (grown > old) {
      d = grown - old;
      format::PutWord(at + d, static_cast<std::uint16_t>(Cursor.EntryLength - d));
      at[d + format::kEntryLengthSize] = static_cast<std::uint8_t>(grown);
    }
  }
  const std::size_t p = CommonPrefixLength(word, Cursor.PrevWord);
  const std::size_t size = EncodedEntrySize(word.size() - p, translation.size(), example.size());
  const std::size_t restStart = Cursor.EntryPos - 1 + d;
  // The fit test above leaves room for the entry and what the next one gives up.
  const std::size_t end = used + size - d;
  assert(end <= BlockSize());
  std::memmove(at + size, at + d, used - restStart);
  // A following entry stored with less prefix than it shares can give up
  // more bytes than the new entry takes: the block then shrinks, and what
  // lay behind its new end must be zero again, as the end mark is taken
  // from there and later appends rely on it.
  if (end < used) std::fill(BlockBuffer.data() + end, BlockBuffer.data() + used, 0);
  WriteEntry(at, static_cast<std::uint8_t>(p), word.data() + p, word.size() - p, translation, example);
  ++entryCount_;
  return true;
}

// The full headword of the entry behind the cursor, or empty at the end.
Text EditableDictionary::FollowingWord() const {
  const std::uint16_t q = format::NextEntryPos(Cursor.EntryPos, Cursor.EntryLength);
  const EntryLayout following = ReadEntryLayout(BlockBuffer.data(), BlockSize(), q, false);
  Text next;
  if (following.AtEnd()) return next;
  ExpandHeadword(BlockBuffer.data(), following, Cursor.Word, next);
  return next;
}

void EditableDictionary::RemoveEntryAtCursor(Text& next) {
  const std::uint16_t size = BlockSize();
  std::uint8_t* const block = BlockBuffer.data();
  const std::size_t q = std::size_t{Cursor.EntryPos} + Cursor.EntryLength + format::kEntryHeadSize;
  const EntryLayout following = ReadEntryLayout(block, size, static_cast<std::uint16_t>(q), false);
  std::uint16_t nl = 0;
  std::size_t p = 0;
  std::size_t d = 0;
  next.Clear();
  if (!following.AtEnd()) {
    nl = following.EntryLength;
    const std::size_t np = following.PrefixLength;
    ExpandHeadword(block, following, Cursor.Word, next);
    // A block written elsewhere may store a shorter prefix than the one it
    // shares with the headword before; the new prefix never exceeds the old.
    p = std::min(CommonPrefixLength(Cursor.PrevWord, next), np);
    d = np - p;
  }
  std::uint8_t* const at = block + Cursor.EntryPos - 1;
  const std::size_t moved = size - (q - 1);
  std::memmove(at + d, block + q - 1, moved);
  const std::size_t end = Cursor.EntryPos - 1 + d + moved;
  // The d bytes that the following entry takes back came from the deleted
  // headword's suffix, so the entries that moved still end inside the block.
  assert(end <= size);
  std::fill(block + end, block + size, 0);
  format::PutWord(at, static_cast<std::uint16_t>(nl + d));
  at[format::kEntryLengthSize] = static_cast<std::uint8_t>(p);
  if (!next.empty()) {
    std::memcpy(at + format::kEntryHeadSize, next.data() + p, next.size() - p);
    at[format::kEntryHeadSize + next.size() - p] = 0;
  }
  --entryCount_;
}

}  // namespace quildo
