// Entry writing inside one block: insertion with prefix re-encoding,
// removal, and the walk helpers that the edits share.

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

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
EditStep EditableDictionary::SeekFirstNotBelow(const Text& word, EntryCursor& c) {
  ResetCursor();
  InitCursor(c);
  Lookup(word, c);
  if (LoadFailed) return EditStep::StopWith(ReadFailure(Cursor.Block, 0));
  if (c.EntryLength == 0 && c.IndexPos < IndexCount()) {
    if (EditStep s = MoveToBlockStart(static_cast<std::uint16_t>(c.IndexPos + 1)); s.Stops()) return s;
    c = Cursor;
  }
  return EditStep::GoOn();
}

// The edits move and re-encode entries on the assumption that the block
// is well formed: every entry inside the block, prefixes no longer than
// the headword before, no headword over 255 bytes. Bytes after the end mark
// carry nothing, and entries appended there take their end mark from them,
// so they are cleared.
EditStep EditableDictionary::CheckBlockSound() {
  const std::uint16_t size = BlockSize();
  std::uint16_t pos = 1;
  std::size_t previousLength = 0;
  for (;;) {
    const EntryLayout entry = ReadEntryLayout(BlockBuffer.data(), size, pos, false);
    const std::size_t length = std::size_t{entry.PrefixLength} + entry.SuffixLength;
    if (entry.Damaged || entry.PrefixLength > previousLength || length > Text::kCapacity) {
      return EditStep::StopWith(EditOutcome::BlockDamaged, Cursor.Block);
    }
    if (entry.AtEnd()) break;
    previousLength = length;
    pos = entry.NextPos(pos);
  }
  const std::size_t tail = std::size_t{pos} - 1 + format::kEndMarkSize;
  std::fill(BlockBuffer.begin() + static_cast<std::ptrdiff_t>(tail), BlockBuffer.begin() + size, 0);
  return EditStep::GoOn();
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
  assert(used + size - d <= BlockSize());
  std::memmove(at + size, at + d, used - restStart);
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
