#include "search/folded_ceiling.h"

namespace quildo::search {

namespace {

// The slot whose next entry has the smallest prefix, 0 when every index
// is passed.
std::uint8_t SmallestNext(const ReadyIndexes& ready, std::uint8_t slotCount,
                          const std::array<std::size_t, kMaxLexCount + 1>& at) {
  std::uint8_t best = 0;
  FoldedPrefix bestPrefix = FoldedCeiling::kNone;
  for (std::uint8_t s = 1; s <= slotCount; ++s) {
    if (!ready[s] || at[s] >= ready[s]->Entries().size()) continue;
    const FoldedPrefix prefix = ready[s]->Entries()[at[s]].Prefix();
    if (best == 0 || prefix < bestPrefix) {
      best = s;
      bestPrefix = prefix;
    }
  }
  return best;
}

}  // namespace

FoldedCeiling FindFoldedCeiling(const ReadyIndexes& ready, std::uint8_t slotCount, const FoldedPrefix& termPrefix,
                                std::uint8_t n, const std::array<std::size_t, kMaxLexCount + 1>& from) {
  FoldedCeiling ceiling;
  for (std::uint8_t s = 1; s <= slotCount; ++s) {
    if (!ready[s]) continue;
    ceiling.Index[s] = ready[s].get();
    ceiling.First[s] = FoldedLowerBound(ready[s]->Entries(), from[s],
                                        [&](const FoldedIndexEntry& e) { return e.Prefix() < termPrefix; });
  }
  std::array<std::size_t, kMaxLexCount + 1> at = ceiling.First;
  FoldedPrefix nth = FoldedCeiling::kNone;
  for (std::uint8_t k = 0; k < n; ++k) {
    const std::uint8_t s = SmallestNext(ready, slotCount, at);
    if (s == 0) return ceiling;  // fewer than n: nothing to pass over
    nth = ready[s]->Entries()[at[s]].Prefix();
    ++at[s];
  }
  ceiling.Prefix = nth;
  return ceiling;
}

}  // namespace quildo::search
