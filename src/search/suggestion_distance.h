#pragma once

// The distance kernel of the suggestions, apart from the store so that it
// can be measured and tested alone.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quildo::search {

// A folded CP932 text as characters: a lead byte and its trail byte are
// one character (lead << 8 | trail), any other byte one of its own.
std::vector<std::uint16_t> SplitCharacters(std::string_view folded);

// Which characters a word has, each hashed to one of 64 bits. Every edit
// adds or takes at most one character, so a word within distance d of a
// term lacks at most d of the term's bits and has at most d of its own:
// most words are turned away by two popcounts before any distance is worked.
std::uint64_t CharacterSignature(std::span<const std::uint16_t> chars);

// The optimal string alignment distance (insert, delete, substitute, swap
// of neighbours) from one pattern to many words, cut off above a bound.
// Patterns of up to 64 characters take Hyyrö's bit-parallel form of it,
// a column of the table in one word, so a short word costs a few
// operations a character; longer ones the table itself.
class DistanceMatcher {
 public:
  explicit DistanceMatcher(std::span<const std::uint16_t> pattern);
  ~DistanceMatcher();
  DistanceMatcher(const DistanceMatcher&) = delete;
  DistanceMatcher& operator=(const DistanceMatcher&) = delete;

  // The distance to word, or bound + 1 for anything above bound.
  std::uint8_t Distance(std::span<const std::uint16_t> word, std::uint8_t bound) const;

 private:
  std::uint8_t BitParallel(std::span<const std::uint16_t> word, std::uint8_t bound) const;
  std::uint8_t Table(std::span<const std::uint16_t> word, std::uint8_t bound) const;

  std::span<const std::uint16_t> pattern_;
  std::uint64_t lastBit_ = 0;
  // Bits of the pattern's places that hold each character; one table of
  // every character a thread, as clearing the pattern's few costs less than
  // filling a table per pattern.
  std::array<std::uint64_t, 65536>& positions_;
};

}  // namespace quildo::search
