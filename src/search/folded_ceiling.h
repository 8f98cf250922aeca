#pragma once

// How far into each folded index a look-up may have to read, told by the
// indexes' prefixes alone before any block is read: the entries that sort
// just from the term on in one dictionary are mostly passed over by those
// of the others, and reading them would load and walk their blocks for
// nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "search/folded_index.h"
#include "search/lex_slots.h"

namespace quildo::search {

// The first of entries, from from on, that below does not hold for, those
// before from being below: found in steps that double from there, as typing
// one more letter moves it only a little, then by halving.
template <typename Below>
std::size_t FoldedLowerBound(std::span<const FoldedIndexEntry> entries, std::size_t from, Below below) {
  std::size_t lo = std::min(from, entries.size());
  std::size_t hi = lo;
  for (std::size_t step = 1; hi < entries.size() && below(entries[hi]); step *= 2) {
    lo = hi + 1;
    hi = lo + step;
  }
  hi = std::min(hi, entries.size());
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (below(entries[mid]))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

using ReadyIndexes = std::array<std::shared_ptr<const FoldedIndex>, kMaxLexCount + 1>;

// The term's place in each ready index, and the prefix that no entry of
// those indexes above it can be listed with: the n-th smallest prefix
// from those places on across them, as n entries sort before any entry
// above it. The highest prefix, which passes every entry, when the indexes
// hold fewer entries from the term on.
struct FoldedCeiling {
  static constexpr FoldedPrefix kNone{std::numeric_limits<std::uint64_t>::max(),
                                      std::numeric_limits<std::uint32_t>::max()};
  FoldedPrefix Prefix = kNone;
  std::array<const FoldedIndex*, kMaxLexCount + 1> Index{};  // where First was found
  std::array<std::size_t, kMaxLexCount + 1> First{};

  // Whether the slot's place was found in index.
  bool Placed(std::uint8_t slot, const FoldedIndex& index) const { return Index[slot] == &index; }
};

// The ceiling for a term whose folded prefix is termPrefix and holds its
// whole folded form (the prefixes alone place it then), a list of n
// entries, the slots' ready indexes, and where the search for each slot's
// place may start (0 in an index it does not name).
FoldedCeiling FindFoldedCeiling(const ReadyIndexes& ready, std::uint8_t slotCount, const FoldedPrefix& termPrefix,
                                std::uint8_t n, const std::array<std::size_t, kMaxLexCount + 1>& from);

}  // namespace quildo::search
