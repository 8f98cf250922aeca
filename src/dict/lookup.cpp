// Entry decoding, the index search, look-up and iteration.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <utility>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"

namespace quildo {

namespace {

// Whether word sorts below key, given that their first match bytes agree.
bool Below(const Text& word, const Text& key, std::size_t match) {
  return match < key.size() && (match == word.size() || word[match] < key[match]);
}

// Exchanges two texts that agree on their first `agreed` bytes, moving only
// the bytes past those.
void SwapTails(Text& a, Text& b, std::size_t agreed) {
  std::array<std::uint8_t, Text::kCapacity> tail;  // only the bytes copied in are read
  const std::size_t aTail = a.size() - agreed;
  if (aTail != 0) std::memcpy(tail.data(), a.data() + agreed, aTail);
  a.Truncate(agreed);
  a.Append(b.data() + agreed, b.size() - agreed);
  b.Truncate(agreed);
  b.Append(tail.data(), aTail);
}

}  // namespace

void Dictionary::DecodeEntry() {
  const EntryLayout entry = ReadEntryLayout(BlockBuffer.data(), ValidBlockSize(), Cursor.EntryPos, WantTranslation);
  Cursor.EntryLength = entry.EntryLength;
  if (entry.AtEnd()) {
    Cursor.Word = HighestWord();
    return;
  }
  ExpandHeadword(BlockBuffer.data(), entry, Cursor.PrevWord, Cursor.Word);
  if (!WantTranslation) return;
  Cursor.ExtType = entry.ExtType;
  if (entry.ExtType != 0) Cursor.ExtPos = entry.ExtPos;
  Translation.Assign(BlockBuffer.data() + entry.TranslationPos - 1, entry.TranslationLength);
}

// Returns the slot n with FirstWord[n] < key <= FirstWord[n + 1], and 1 when
// key <= FirstWord[1]. Strict on the left, so that a run of equal headwords
// that continues across a block boundary is found from its first block.
std::uint16_t Dictionary::FindIndexSlot(const Text& key, std::uint16_t start) const {
  const std::uint16_t count = IndexCount();
  if (count == 0) return 1;
  std::uint16_t n = std::clamp<std::uint16_t>(start, 1, count);
  // Quick test around the start: incremental look-ups mostly stay in the
  // same block or move to the next one.
  bool up;
  if (key <= Index.Word(n)) {
    up = false;
  } else if (key <= Index.Word(n + 1)) {
    return n;
  } else {
    // No key sorts above the upper sentinel, slot count + 1, so n < count
    // here and slot n + 2 exists.
    assert(n + 1 <= count);
    if (key <= Index.Word(n + 2)) return static_cast<std::uint16_t>(n + 1);
    up = true;
  }
  std::uint16_t lo = 0;
  std::uint16_t hi = static_cast<std::uint16_t>(count + 1);
  for (;;) {
    if (up) lo = n;
    else hi = n;
    // Only a damaged, unsorted index gets here without an answer; stopping
    // keeps the search finite for every file.
    if (hi - lo <= 1) {
      n = lo;
      break;
    }
    n = static_cast<std::uint16_t>((lo + hi) / 2);
    if (key <= Index.Word(n)) up = false;
    else if (key > Index.Word(n + 1)) up = true;
    else break;
  }
  return std::max<std::uint16_t>(n, 1);
}

void Dictionary::Lookup(const Text& key, EntryCursor& saved) {
  if (IndexCount() == 0) {  // nothing to find, and no block to read
    ResetCursor();
    CopyUsed(Cursor, saved);
    return;
  }
  std::uint16_t block = Cursor.Block;
  // A saved cursor stands at an entry below its key, so a greater key can
  // continue the scan from there.
  if (saved.IndexPos != 0 && key > saved.Word) CopyUsed(saved, Cursor);
  // Restart on an equal key too: after Next the cursor stands past the entry
  // whose headword it still holds.
  if (key <= Cursor.Word) {
    Cursor.IndexPos = 0;
    Cursor.PrevWord.Clear();
    Cursor.EntryPos = 1;
  }
  Cursor.IndexPos = FindIndexSlot(key, Cursor.IndexPos);
  if (Index.Block(Cursor.IndexPos) != block) {
    block = Index.Block(Cursor.IndexPos);
    LoadBlock(block);
  }
  if (block != Cursor.Block) {
    Cursor.Block = block;
    Cursor.PrevWord.Clear();
    Cursor.EntryPos = 1;
  }
  WantTranslation = false;
  DecodeEntry();
  WalkTo(key);
  CopyUsed(Cursor, saved);
}

void Dictionary::WalkTo(const Text& key) {
  // The walk compares each headword with key only past the bytes it is
  // known to share with it.
  std::size_t match = CommonPrefixLength(Cursor.Word, key);
  // The cursor's two texts are used in turn: each headword is expanded over
  // the one before the one before it, with which it mostly shares all but
  // the last bytes, so that an entry writes little more than its suffix.
  Text* word = &Cursor.Word;
  Text* other = &Cursor.PrevWord;
  std::size_t agreed = 0;  // leading bytes *word and *other are known to share
  const std::uint8_t* block = BlockBuffer.data();
  const std::uint16_t blockSize = ValidBlockSize();
  bool endReached = false;
  while (Cursor.EntryLength != 0 && Below(*word, key, match)) {
    Cursor.EntryPos = format::NextEntryPos(Cursor.EntryPos, Cursor.EntryLength);
    const EntryLayout entry = ReadHeadwordLayout(block, blockSize, Cursor.EntryPos);
    Cursor.EntryLength = entry.EntryLength;
    if (entry.AtEnd()) {
      endReached = true;
      break;
    }
    ExpandHeadwordOver(block, entry, *word, *other, agreed);
    // The headword takes its first bytes from the one before. Taking more
    // than that one shared with key keeps the byte where it fell below key,
    // so it is below key too and shares as much.
    const std::size_t taken = std::min<std::size_t>(entry.PrefixLength, word->size());
    agreed = taken;
    std::swap(word, other);
    if (taken <= match) match = CommonPrefixLength(*word, key, taken);
  }
  // The cursor's meaning as DecodeEntry leaves it: Word the headword at
  // EntryPos (HighestWord at the block's end), PrevWord the one before.
  if (endReached) {
    if (word == &Cursor.Word) {
      Cursor.PrevWord.Truncate(agreed);
      Cursor.PrevWord.Append(word->data() + agreed, word->size() - agreed);
    }
    Cursor.Word = HighestWord();
  } else if (word != &Cursor.Word) {
    SwapTails(Cursor.Word, Cursor.PrevWord, agreed);
  }
}

void Dictionary::NextBlock() {
  ++Cursor.IndexPos;
  Cursor.Block = Index.Block(Cursor.IndexPos);
  LoadBlock(Cursor.Block);
  Cursor.PrevWord.Clear();
  Cursor.EntryPos = 1;
  DecodeEntry();
}

void Dictionary::Next(ResultEntry& result, bool& found) {
  found = false;
  if (IndexCount() == 0) return;
  WantTranslation = true;
  DecodeEntry();
  if (Cursor.EntryLength == 0 && Cursor.IndexPos < IndexCount()) NextBlock();
  if (Cursor.EntryLength == 0) return;
  // Copies of the bytes in use: the texts are mostly short.
  result.Word.Assign(Cursor.Word.data(), Cursor.Word.size());
  result.Translation.Assign(Translation.data(), Translation.size());
  result.Block = Cursor.Block;
  result.ExtPos = Cursor.ExtPos;
  result.ExtType = Cursor.ExtType;
  Cursor.EntryPos = format::NextEntryPos(Cursor.EntryPos, Cursor.EntryLength);
  Cursor.PrevWord.Assign(Cursor.Word.data(), Cursor.Word.size());
  found = true;
}

void Dictionary::FetchExample(ResultEntry& result) {
  // Only a text field can be shown; the end of the list or a field of
  // another kind gives no example.
  if (!format::HoldsTextExample(result.ExtType)) {
    result.Example.Clear();
    return;
  }
  // Another block is read into a buffer of its own, so a look-up in
  // progress keeps its block and cursor.
  BlockBytes other;
  const std::uint8_t* block = BlockBuffer.data();
  if (result.Block != Cursor.Block) {
    if (!ReadBlock(result.Block, other.data())) other.fill(0);
    block = other.data();
  }
  result.Example = TextAt(block, ValidBlockSize(), static_cast<std::uint32_t>(result.ExtPos) + 1);
}

}  // namespace quildo
