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

// Copies count bytes eight at a time, so that the few bytes of a headword's
// part cost a store or two and no call: from may be read, and to written,
// up to seven bytes past count.
void CopyInEights(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  for (std::size_t i = 0; i < count; i += 8) std::memcpy(to + i, from + i, 8);
}

// The two headwords a walk through a block holds, the one at the cursor
// and the one before, in buffers of their own with room to spare, each
// expanded over the one before the one before it: an entry then writes
// little more than its suffix.
class WalkWords {
 public:
  explicit WalkWords(const Text& word) : size_{word.size(), 0} {
    std::memcpy(bytes_[0].data(), word.data(), word.size());
  }

  const std::uint8_t* Word() const { return bytes_[at_].data(); }
  std::size_t Size() const { return size_[at_]; }

  // Moves on to the entry whose headword takes the first prefix bytes of
  // the current one, then the suffix at suffix in a block of blockSize bytes
  // (suffix inside it). Returns the bytes taken.
  std::size_t Step(std::size_t prefix, const std::uint8_t* block, std::uint16_t blockSize, const std::uint8_t* suffix,
                   std::size_t suffixLength) {
    const std::size_t taken = prefix < size_[at_] ? prefix : size_[at_];
    std::uint8_t* to = bytes_[1 - at_].data();
    if (taken > agreed_) CopyInEights(to + agreed_, bytes_[at_].data() + agreed_, taken - agreed_);
    // Cut at the capacity, as every text is.
    const std::size_t count = std::min(suffixLength, Text::kCapacity - taken);
    if (static_cast<std::size_t>(suffix - block) + count + 8 <= blockSize) {
      CopyInEights(to + taken, suffix, count);
    } else {
      std::memcpy(to + taken, suffix, count);  // near the block's end
    }
    size_[1 - at_] = taken + count;
    agreed_ = taken;
    at_ = 1 - at_;
    return taken;
  }

  // The current headword into word and the one before into previous.
  void CopyTo(Text& word, Text& previous) const {
    word.Assign(bytes_[at_].data(), size_[at_]);
    previous.Assign(bytes_[1 - at_].data(), size_[1 - at_]);
  }
  void CopyCurrentTo(Text& word) const { word.Assign(bytes_[at_].data(), size_[at_]); }

 private:
  // Eight bytes of room behind the capacity for the copies in eights.
  std::array<std::array<std::uint8_t, Text::kCapacity + 8>, 2> bytes_;
  std::size_t size_[2];
  std::size_t agreed_ = 0;  // leading bytes the two are known to share
  int at_ = 0;
};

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
  if (Cursor.EntryLength == 0) return;
  // The walk compares each headword with key only past the bytes it is
  // known to share with it.
  std::size_t match = CommonPrefixLength(Cursor.Word, key);
  if (!Below(Cursor.Word.data(), Cursor.Word.size(), key, match)) return;
  WalkWords words(Cursor.Word);
  const std::uint8_t* block = BlockBuffer.data();
  const std::uint16_t blockSize = ValidBlockSize();
  bool below = true;
  while (below) {
    Cursor.EntryPos = format::NextEntryPos(Cursor.EntryPos, Cursor.EntryLength);
    const EntryLayout entry = ReadHeadwordLayout(block, blockSize, Cursor.EntryPos);
    Cursor.EntryLength = entry.EntryLength;
    if (entry.AtEnd()) {
      // The cursor as DecodeEntry leaves it at the block's end.
      words.CopyCurrentTo(Cursor.PrevWord);
      Cursor.Word = HighestWord();
      return;
    }
    const std::size_t taken =
        words.Step(entry.PrefixLength, block, blockSize, block + entry.SuffixPos - 1, entry.SuffixLength);
    // Taking more than the headword before shared with key keeps the byte
    // where it fell below key, so this one is below key too and shares as
    // much.
    if (taken > match) continue;
    match = CommonPrefixLength(words.Word(), words.Size(), key, taken);
    below = Below(words.Word(), words.Size(), key, match);
  }
  words.CopyTo(Cursor.Word, Cursor.PrevWord);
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
