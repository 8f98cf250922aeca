#pragma once

// "Did you mean": the headwords of a dictionary set within a small edit
// distance of a term that nothing begins with.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dict/text.h"
#include "search/lex_slots.h"

namespace quildo::search {

// Farther than this a headword is another word, not a slip of the fingers.
inline constexpr std::uint8_t kMaxSuggestionDistance = 2;
inline constexpr std::size_t kMaxSuggestions = 10;

struct Suggestion {
  Text Word;                  // as the first dictionary that has it spells it
  std::uint8_t Slot = 0;      // that dictionary's slot
  std::uint8_t Distance = 0;  // 0 (the same folded word) to kMaxSuggestionDistance
};

// The edit distance of the folded forms of two CP932 texts, over
// characters (a double-byte character is one), a swap of two neighbours
// counting one; kMaxSuggestionDistance + 1 for anything farther.
std::uint8_t SuggestionDistance(std::string_view a, std::string_view b);

// The distinct folded headwords of a dictionary set, bucketed by their
// length in characters. Read-only once built, so any number of threads
// may query one at once.
class SuggestionStore {
 public:
  // Walks every entry of every slot. False when a dictionary stayed locked
  // for its whole wait; the store is then empty.
  bool Build(const LexSlots& slots);

  // Up to limit headwords within kMaxSuggestionDistance of term, nearest
  // first; at one distance those that begin with the term's first
  // character first, then in folded order.
  std::vector<Suggestion> Suggest(const Text& term, std::size_t limit) const;

  std::size_t WordCount() const { return slots_.size(); }
  std::size_t MemoryBytes() const;
  // Each slot's dictionary Generation when it was read.
  const std::array<std::uint32_t, kMaxLexCount + 1>& Generations() const { return generations_; }

  struct Bucket {
    std::vector<std::uint16_t> Chars;       // Length characters per word
    std::vector<std::uint64_t> Signatures;  // which characters a word has, hashed to 64 bits
    std::vector<std::uint32_t> Ids;         // rank in folded order
  };

 private:
  std::vector<Bucket> buckets_;  // by length in characters
  std::string spellings_;
  std::vector<std::uint32_t> spellingEnds_;
  std::vector<std::uint8_t> slots_;
  std::array<std::uint32_t, kMaxLexCount + 1> generations_{};
};

// Builds a store of slots for one term and asks it: for a single look-up,
// where nothing is asked again.
std::vector<Suggestion> Suggest(const Text& term, const LexSlots& slots, std::size_t limit);

}  // namespace quildo::search
