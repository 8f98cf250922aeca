// Entry decoding, the index search, look-up and iteration.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"

namespace quildo {

namespace {

// Whether the size bytes at word sort below key, given that their first
// match bytes agree.
bool Below(const std::uint8_t* word, std::size_t size, const Text& key, std::size_t match) {
  return match < key.size() && (match == size || word[match] < key[match]);
}

// Whether the headword made of key's first taken bytes and the count bytes
// at suffix sorts below key, given that the first same bytes of the suffix
// are key's.
bool Below(const std::uint8_t* suffix, std::size_t count, const Text& key, std::size_t taken, std::size_t same) {
  const std::size_t match = taken + same;
  return match < key.size() && (same == count || suffix[same] < key[match]);
}

// The headword a walk through a block stands at, held as the bytes it
// shares with the key (the key's own, never copied) and the rest in a
// buffer: an entry that takes more than those shared bytes from the one
// before writes only its suffix, and the bytes before that stay as they
// were, so no step copies a prefix.
class WalkWord {
 public:
  // Starts at word, whose first match bytes are key's.
  WalkWord(const Text& word, std::size_t match) : size_(word.size()) {
    detail::CopyShort(rest_.data() + match, word.data() + match, word.size() - match);
  }

  std::size_t Size() const { return size_; }

  // Moves on to the headword made of the first taken bytes of this one and
  // the count bytes at suffix; roomy when eight bytes past them may be read.
  void Step(std::size_t taken, const std::uint8_t* suffix, std::size_t count, bool roomy) {
    if (roomy) detail::CopyInEights(rest_.data() + taken, suffix, count);
    else detail::CopyShort(rest_.data() + taken, suffix, count);  // near the block's end
    size_ = taken + count;
  }

  // The headword, of which key holds the first match bytes, into word.
  void CopyTo(const Text& key, std::size_t match, Text& word) const {
    word.Assign(key.data(), match);
    word.Append(rest_.data() + match, size_ - match);
  }

 private:
  // Eight bytes of room behind the capacity for the copies in eights.
  std::array<std::uint8_t, Text::kCapacity + 8> rest_;
  std::size_t size_;
};

}  // namespace

void Dictionary::DecodeEntry() {
  const EntryLayout entry = ReadEntryLayout(BlockBuffer.data(), ValidBlockSize(), Cursor.EntryPos, false);
  Cursor.EntryLength = entry.EntryLength;
  if (entry.AtEnd()) {
    Cursor.Word = HighestWord();
    return;
  }
  ExpandHeadword(BlockBuffer.data(), entry, Cursor.PrevWord, Cursor.Word);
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
  DecodeEntry();
  WalkTo(key);
  CopyUsed(Cursor, saved);
}

void Dictionary::WalkTo(const Text& key) {
  if (Cursor.EntryLength == 0) return;
  // The walk compares each headword with key only past the bytes it is
  // known to share with it, and compares a suffix with key only where the
  // headword it makes is not known to be below key.
  std::size_t match = CommonPrefixLength(Cursor.Word, key);
  if (!Below(Cursor.Word.data(), Cursor.Word.size(), key, match)) return;
  WalkWord word(Cursor.Word, match);
  const std::uint8_t* block = BlockBuffer.data();
  const std::uint16_t blockSize = ValidBlockSize();
  // In locals: stores to the cursor would be read back on every step.
  std::uint16_t pos = Cursor.EntryPos;
  std::uint16_t length = Cursor.EntryLength;
  for (;;) {
    pos = format::NextEntryPos(pos, length);
    const EntryLayout entry = ReadHeadwordLayout(block, blockSize, pos);
    length = entry.EntryLength;
    if (entry.AtEnd()) {
      // The cursor as DecodeEntry leaves it at the block's end.
      word.CopyTo(key, match, Cursor.PrevWord);
      Cursor.Word = HighestWord();
      break;
    }
    const std::size_t taken = std::min<std::size_t>(entry.PrefixLength, word.Size());
    // Cut at the capacity, as every text is.
    const std::size_t count = std::min<std::size_t>(entry.SuffixLength, Text::kCapacity - taken);
    const std::uint8_t* suffix = block + entry.SuffixPos - 1;
    // Whether eight bytes past the suffix may be read too.
    const bool roomy = static_cast<std::size_t>(suffix - block) + count + 8 <= blockSize;
    // Taking more than the headword before shared with key keeps the byte
    // where it fell below key, so this one is below key too and shares as
    // much.
    if (taken > match) {
      word.Step(taken, suffix, count, roomy);
      continue;
    }
    // The first taken bytes are key's: the suffix decides.
    std::size_t same = 0;
    const std::size_t common = std::min(count, key.size() - taken);
    while (same < common && suffix[same] == key[taken + same]) ++same;
    if (!Below(suffix, count, key, taken, same)) {
      word.CopyTo(key, match, Cursor.PrevWord);
      Cursor.Word.Assign(key.data(), taken);
      Cursor.Word.Append(suffix, count);
      break;
    }
    word.Step(taken, suffix, count, roomy);
    match = taken + same;
  }
  Cursor.EntryPos = pos;
  Cursor.EntryLength = length;
}

void Dictionary::NextBlock() {
  ++Cursor.IndexPos;
  Cursor.Block = Index.Block(Cursor.IndexPos);
  LoadBlock(Cursor.Block);
  Cursor.PrevWord.Clear();
  Cursor.EntryPos = 1;
}

void Dictionary::Next(ResultEntry& result, bool& found) {
  found = false;
  if (IndexCount() == 0) return;
  EntryLayout entry = ReadEntryLayout(BlockBuffer.data(), ValidBlockSize(), Cursor.EntryPos, true);
  if (entry.AtEnd() && Cursor.IndexPos < IndexCount()) {
    NextBlock();
    entry = ReadEntryLayout(BlockBuffer.data(), ValidBlockSize(), Cursor.EntryPos, true);
  }
  Cursor.EntryLength = entry.EntryLength;
  if (entry.AtEnd()) {
    Cursor.Word = HighestWord();
    return;
  }
  // The headword is expanded over the one before, which the cursor holds
  // as the one before once it moves past this entry; the translation goes
  // straight from the block into result. Copies of the bytes in use: the
  // texts are mostly short.
  ExpandHeadword(BlockBuffer.data(), entry, Cursor.PrevWord, Cursor.PrevWord);
  Cursor.Word.Assign(Cursor.PrevWord.data(), Cursor.PrevWord.size());
  Cursor.ExtType = entry.ExtType;
  if (entry.ExtType != 0) Cursor.ExtPos = entry.ExtPos;
  result.Word.Assign(Cursor.PrevWord.data(), Cursor.PrevWord.size());
  result.Translation.Assign(BlockBuffer.data() + entry.TranslationPos - 1, entry.TranslationLength);
  result.Block = Cursor.Block;
  result.ExtPos = Cursor.ExtPos;
  result.ExtType = Cursor.ExtType;
  Cursor.EntryPos = format::NextEntryPos(Cursor.EntryPos, Cursor.EntryLength);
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
