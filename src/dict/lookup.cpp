// Entry decoding, the index search, look-up and iteration.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "dict/dictionary.h"
#include "dict/entry_layout.h"
#include "dict/lock_hold.h"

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
    if (roomy)
      detail::CopyInEights(rest_.data() + taken, suffix, count);
    else
      detail::CopyShort(rest_.data() + taken, suffix, count);  // near the block's end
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

void Dictionary::DecodeEntry(BlockCursor& reader) {
  EntryCursor& at = reader.At;
  const EntryLayout entry = ReadEntryLayout(reader.Block.data(), reader.BlockSize, at.EntryPos, false);
  at.EntryLength = entry.EntryLength;
  if (entry.AtEnd()) {
    at.Word = HighestWord();
    return;
  }
  ExpandHeadword(reader.Block.data(), entry, at.PrevWord, at.Word);
}

// Returns the slot n with FirstWord[n] < key <= FirstWord[n + 1], and 1 when
// key <= FirstWord[1]. Strict on the left, so that a run of equal headwords
// that continues across a block boundary is found from its first block.
std::uint16_t Dictionary::FindIndexSlot(const Text& key, std::uint16_t start) const {
  const std::uint16_t count = IndexCountLocked();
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
    if (up)
      lo = n;
    else
      hi = n;
    // Only a damaged, unsorted index gets here without an answer; stopping
    // keeps the search finite for every file.
    if (hi - lo <= 1) {
      n = lo;
      break;
    }
    n = static_cast<std::uint16_t>((lo + hi) / 2);
    if (key <= Index.Word(n))
      up = false;
    else if (key > Index.Word(n + 1))
      up = true;
    else
      break;
  }
  return std::max<std::uint16_t>(n, 1);
}

bool Dictionary::Lookup(const Text& key, BlockCursor& reader) {
  {
    const LockHold hold(Lock(), LockWait());
    reader.TimedOut = !hold;
    if (!hold) return false;
    PlaceAtKey(key, reader);
  }
  DecodeEntry(reader);
  WalkTo(reader, key);
  CopyUsed(reader.At, reader.Mark);
  return true;
}

bool Dictionary::FollowAndLookup(const Text& key, BlockCursor& reader, std::int64_t& clockNs) {
  {
    const LockHold hold(Lock(), LockWait());
    reader.TimedOut = !hold;
    if (!hold) return false;
    // The clock is read again after a wait: the reading is older by it.
    if (hold.Waited()) clockNs = FollowClockNs();
    FollowFile(clockNs);
    PlaceAtKey(key, reader);
  }
  DecodeEntry(reader);
  WalkTo(reader, key);
  CopyUsed(reader.At, reader.Mark);
  return true;
}

void Dictionary::LookupLocked(const Text& key, BlockCursor& reader) {
  PlaceAtKey(key, reader);
  DecodeEntry(reader);
  WalkTo(reader, key);
  CopyUsed(reader.At, reader.Mark);
}

void Dictionary::PlaceAtKey(const Text& key, BlockCursor& reader) {
  // A block read before an edit or a reload, and the places in it, may be
  // anything now.
  if (reader.Epoch != BlockEpoch()) InitCursor(reader);
  reader.Generation = Generation();
  EntryCursor& at = reader.At;
  if (IndexCountLocked() == 0) {  // nothing to find, and no block to read
    InitCursor(at);
    reader.BlockSize = 0;
    return;
  }
  std::uint16_t block = at.Block;
  // The mark stands at an entry below its key, so a greater key can
  // continue the scan from there.
  if (reader.Mark.IndexPos != 0 && key > reader.Mark.Word) CopyUsed(reader.Mark, at);
  // Restart on an equal key too: after Next the cursor stands past the entry
  // whose headword it still holds.
  if (key <= at.Word) {
    at.IndexPos = 0;
    at.PrevWord.Clear();
    at.EntryPos = 1;
  }
  at.IndexPos = FindIndexSlot(key, at.IndexPos);
  if (Index.Block(at.IndexPos) != block) {
    block = Index.Block(at.IndexPos);
    LoadBlock(reader, block);
  }
  if (block != at.Block) {
    at.Block = block;
    at.PrevWord.Clear();
    at.EntryPos = 1;
  }
}

void Dictionary::WalkTo(BlockCursor& reader, const Text& key) {
  EntryCursor& at = reader.At;
  if (at.EntryLength == 0) return;
  // The walk compares each headword with key only past the bytes it is
  // known to share with it, and compares a suffix with key only where the
  // headword it makes is not known to be below key.
  std::size_t match = CommonPrefixLength(at.Word, key);
  if (!Below(at.Word.data(), at.Word.size(), key, match)) return;
  WalkWord word(at.Word, match);
  const std::uint8_t* block = reader.Block.data();
  const std::uint16_t blockSize = reader.BlockSize;
  // In locals: stores to the cursor would be read back on every step.
  std::uint16_t pos = at.EntryPos;
  std::uint16_t length = at.EntryLength;
  for (;;) {
    pos = format::NextEntryPos(pos, length);
    const EntryLayout entry = ReadHeadwordLayout(block, blockSize, pos);
    length = entry.EntryLength;
    if (entry.AtEnd()) {
      // The cursor as DecodeEntry leaves it at the block's end.
      word.CopyTo(key, match, at.PrevWord);
      at.Word = HighestWord();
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
      word.CopyTo(key, match, at.PrevWord);
      at.Word.Assign(key.data(), taken);
      at.Word.Append(suffix, count);
      break;
    }
    word.Step(taken, suffix, count, roomy);
    match = taken + same;
  }
  at.EntryPos = pos;
  at.EntryLength = length;
}

void Dictionary::NextBlock(BlockCursor& reader) {
  EntryCursor& at = reader.At;
  ++at.IndexPos;
  at.Block = Index.Block(at.IndexPos);
  LoadBlock(reader, at.Block);
  at.PrevWord.Clear();
  at.EntryPos = 1;
}

bool Dictionary::StepToNextBlock(BlockCursor& reader) {
  if (reader.Epoch == BlockEpoch()) {
    if (reader.At.IndexPos >= IndexCountLocked()) return false;
    NextBlock(reader);
    return true;
  }
  // The reader's slot may name another block now: it goes on from the
  // last headword it passed, found afresh. Entries of that same headword
  // in the blocks after are passed over too, so that none is given twice.
  // A block without entries leaves no headword to go on from.
  const Text last = reader.At.PrevWord;
  if (last.empty()) return false;
  const std::uint32_t generation = reader.Generation;
  InitCursor(reader);
  LookupLocked(last, reader);
  InitCursor(reader.Mark);
  // The entries given so far came from the dictionary as it was.
  reader.Generation = generation;
  for (;;) {
    if (reader.At.EntryLength == 0) {
      if (reader.At.IndexPos >= IndexCountLocked() || IndexCountLocked() == 0) return true;
      NextBlock(reader);
      DecodeEntry(reader);
      continue;
    }
    if (reader.At.Word != last) return true;
    reader.At.EntryPos = format::NextEntryPos(reader.At.EntryPos, reader.At.EntryLength);
    reader.At.PrevWord = reader.At.Word;
    DecodeEntry(reader);
  }
}

bool Dictionary::Next(BlockCursor& reader, ResultEntry& result) {
  if (reader.BlockSize == 0) return false;  // no look-up, or nothing to read
  EntryCursor& at = reader.At;
  EntryLayout entry = ReadEntryLayout(reader.Block.data(), reader.BlockSize, at.EntryPos, true);
  if (entry.AtEnd()) {
    bool moved = false;
    {
      const LockHold hold(Lock(), LockWait());
      reader.TimedOut = !hold;
      if (!hold) return false;
      moved = StepToNextBlock(reader);
    }
    if (moved) entry = ReadEntryLayout(reader.Block.data(), reader.BlockSize, at.EntryPos, true);
  }
  at.EntryLength = entry.EntryLength;
  if (entry.AtEnd()) {
    at.Word = HighestWord();
    return false;
  }
  // The headword is expanded over the one before, which the cursor holds
  // as the one before once it moves past this entry; the translation goes
  // straight from the block into result. Copies of the bytes in use: the
  // texts are mostly short.
  ExpandHeadword(reader.Block.data(), entry, at.PrevWord, at.PrevWord);
  at.Word.Assign(at.PrevWord.data(), at.PrevWord.size());
  at.ExtType = entry.ExtType;
  if (entry.ExtType != 0) at.ExtPos = entry.ExtPos;
  result.Word.Assign(at.PrevWord.data(), at.PrevWord.size());
  result.Translation.Assign(reader.Block.data() + entry.TranslationPos - 1, entry.TranslationLength);
  result.Block = at.Block;
  result.ExtPos = at.ExtPos;
  result.ExtType = at.ExtType;
  at.EntryPos = format::NextEntryPos(at.EntryPos, at.EntryLength);
  return true;
}

namespace {

// The example at the entry's extended field in block, or empty.
void ExampleFrom(const std::uint8_t* block, std::uint16_t blockSize, ResultEntry& result) {
  result.Example = TextAt(block, blockSize, static_cast<std::uint32_t>(result.ExtPos) + 1);
}

}  // namespace

bool Dictionary::FetchExample(const BlockCursor& reader, ResultEntry& result) {
  // The reader's block is the one it gave the entry from, whatever
  // changed since.
  if (format::HoldsTextExample(result.ExtType) && result.Block == reader.At.Block && reader.BlockSize != 0) {
    ExampleFrom(reader.Block.data(), reader.BlockSize, result);
    return true;
  }
  return FetchExample(result);
}

bool Dictionary::FetchExample(ResultEntry& result) {
  // Only a text field can be shown; the end of the list or a field of
  // another kind gives no example.
  result.Example.Clear();
  if (!format::HoldsTextExample(result.ExtType)) return true;
  BlockBytes block;
  const LockHold hold(Lock(), LockWait());
  if (!hold) return false;
  if (!ReadBlockLocked(result.Block, block.data())) block.fill(0);
  ExampleFrom(block.data(), ValidBlockSize(), result);
  return true;
}

}  // namespace quildo
