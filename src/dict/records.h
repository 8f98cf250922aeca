#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dict/format.h"
#include "dict/text.h"

namespace quildo {

// One slot of the in-memory index: a block and its first headword.
struct IndexSlot {
  Text FirstWord;
  std::uint16_t Block = 0;
};

// A position inside one dictionary. Positions in a block count from 1.
struct EntryCursor {
  Text Word;                   // headword at the cursor; HighestWord at a block's end
  Text PrevWord;               // headword before it in the same block; empty at the start
  std::uint16_t IndexPos = 0;  // 1..IndexCount, 0 = none yet
  std::uint16_t Block = format::kNoBlock;
  std::uint16_t EntryLength = 0;  // 0 = end of block
  std::uint16_t EntryPos = 1;
  std::uint16_t ExtPos = 0;  // type byte of the first extended field
  std::uint8_t ExtType = 0;  // 0 = no extended part
};

using BlockBytes = std::array<std::uint8_t, format::kMaxBlockSize>;

// One reader's own place in a dictionary: its cursor with the block it
// stands in, so that readers on many threads share nothing but the index
// and the file. The dictionary's calls that take it read the index and the
// file under the dictionary's lock and walk the block copied here without.
struct BlockCursor {
  EntryCursor At;    // where reading stands: past the last entry given
  EntryCursor Mark;  // where the last look-up's walk ended, resumed from by a greater key
  // The dictionary's block epoch when Block was read: blocks read before an
  // edit or a reload are not read on from.
  std::uint32_t Epoch = 0;
  // The dictionary's Generation when the look-up began.
  std::uint32_t Generation = 0;
  // Block's size as the header gave it when Block was read: 0 until then.
  std::uint16_t BlockSize = 0;
  bool LoadFailed = false;  // Block could not be read and holds zeros
  bool TimedOut = false;    // the dictionary's lock was not had within its wait
  BlockBytes Block{};
};

// One entry found by a look-up.
struct ResultEntry {
  Text Word;
  Text Translation;
  Text Example;
  std::uint16_t Block = 0;
  std::uint16_t ExtPos = 0;
  std::uint8_t ExtType = 0;
  std::uint8_t Slot = 0;  // dictionary set slot 1..8
  std::uint16_t LineEnd = 0;
};

// Copies of the bytes in use only, for copies made on every look-up: a
// text's bytes past its size are left as they were in to, which nothing
// reads, and a short word costs a few bytes instead of 256.
inline void CopyUsed(const EntryCursor& from, EntryCursor& to) {
  to.Word.Assign(from.Word.data(), from.Word.size());
  to.PrevWord.Assign(from.PrevWord.data(), from.PrevWord.size());
  to.IndexPos = from.IndexPos;
  to.Block = from.Block;
  to.EntryLength = from.EntryLength;
  to.EntryPos = from.EntryPos;
  to.ExtPos = from.ExtPos;
  to.ExtType = from.ExtType;
}
inline void CopyUsed(const ResultEntry& from, ResultEntry& to) {
  to.Word.Assign(from.Word.data(), from.Word.size());
  to.Translation.Assign(from.Translation.data(), from.Translation.size());
  to.Example.Assign(from.Example.data(), from.Example.size());
  to.Block = from.Block;
  to.ExtPos = from.ExtPos;
  to.ExtType = from.ExtType;
  to.Slot = from.Slot;
  to.LineEnd = from.LineEnd;
}

// Empties entry as a new one is, writing no more than its sizes and fields.
inline void ClearEntry(ResultEntry& entry) {
  entry.Word.Clear();
  entry.Translation.Clear();
  entry.Example.Clear();
  entry.Block = 0;
  entry.ExtPos = 0;
  entry.ExtType = 0;
  entry.Slot = 0;
  entry.LineEnd = 0;
}

// Where a translation search's term may stand. It always starts on a
// character of the translation, never on a trail byte: a match that began
// there would be half of one character and half of the next.
enum class TermMatch {
  Anywhere,
  // Also not inside a word: a term that begins (ends) with a one-byte
  // character is not preceded (followed) by an ASCII letter or digit. A
  // double-byte end needs nothing more, as Japanese has no spaces.
  WholeWord,
};

// Takes the hits of a translation search in the order they are shown: the
// newest first, that is the last dictionary's first and in each dictionary
// from its last entry back. The scan runs from the end of the file, so once
// a sink's text is full, hits found later could never be shown behind it;
// they are still counted, without their texts, so that the user learns how
// many were left out.
class HitSink {
 public:
  // False when the hit was not taken and none will be: the scan then gives
  // every later hit to Skip alone.
  virtual bool Take(std::string_view word, std::string_view translation) = 0;
  // hits more that were found after Take refused one.
  virtual void Skip(std::size_t hits) = 0;
  // Whether the hits after a refusal are wanted even as a count; a sink that
  // only looks for one hit says no, and the scan then stops at the refusal.
  virtual bool CountsSkipped() const { return true; }

 protected:
  ~HitSink() = default;
};

}  // namespace quildo
