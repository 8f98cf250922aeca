#include "search/suggestion_distance.h"

#include <algorithm>
#include <bit>

#include "os/cp932_bytes.h"

namespace quildo::search {

namespace {

std::array<std::uint64_t, 65536>& ThreadPositions() {
  thread_local std::array<std::uint64_t, 65536> positions{};
  return positions;
}

constexpr std::size_t kMaxBitParallel = 64;

}  // namespace

std::vector<std::uint16_t> SplitCharacters(std::string_view folded) {
  std::vector<std::uint16_t> chars;
  chars.reserve(folded.size());
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(folded[i]);
    if (os::IsCp932LeadByte(byte) && i + 1 < folded.size()) {
      chars.push_back(static_cast<std::uint16_t>(byte << 8 | static_cast<std::uint8_t>(folded[++i])));
    } else {
      chars.push_back(byte);
    }
  }
  return chars;
}

std::uint64_t CharacterSignature(std::span<const std::uint16_t> chars) {
  std::uint64_t signature = 0;
  for (const std::uint16_t c : chars) signature |= std::uint64_t{1} << ((c * 0x9E37u) >> 10 & 63);
  return signature;
}

DistanceMatcher::DistanceMatcher(std::span<const std::uint16_t> pattern)
    : pattern_(pattern), positions_(ThreadPositions()) {
  if (pattern_.empty() || pattern_.size() > kMaxBitParallel) return;
  for (std::size_t i = 0; i < pattern_.size(); ++i) positions_[pattern_[i]] |= std::uint64_t{1} << i;
  lastBit_ = std::uint64_t{1} << (pattern_.size() - 1);
}

DistanceMatcher::~DistanceMatcher() {
  if (pattern_.size() > kMaxBitParallel) return;
  for (const std::uint16_t c : pattern_) positions_[c] = 0;
}

std::uint8_t DistanceMatcher::Distance(std::span<const std::uint16_t> word, std::uint8_t bound) const {
  const std::size_t gap = word.size() > pattern_.size() ? word.size() - pattern_.size() : pattern_.size() - word.size();
  if (gap > bound) return static_cast<std::uint8_t>(bound + 1);
  if (pattern_.empty() || word.empty()) return static_cast<std::uint8_t>(gap);
  return pattern_.size() <= kMaxBitParallel ? BitParallel(word, bound) : Table(word, bound);
}

// Hyyrö (2003), "A bit-vector algorithm for computing Levenshtein and
// Damerau edit distances": Myers' vertical deltas, with the swap term TR.
std::uint8_t DistanceMatcher::BitParallel(std::span<const std::uint16_t> word, std::uint8_t bound) const {
  const std::size_t m = pattern_.size();
  std::uint64_t vp = m == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << m) - 1;
  std::uint64_t vn = 0;
  std::uint64_t d0 = 0;
  std::uint64_t previous = 0;
  std::size_t score = m;
  for (std::size_t j = 0; j < word.size(); ++j) {
    const std::uint64_t pm = positions_[word[j]];
    const std::uint64_t tr = (((~d0) & pm) << 1) & previous;
    d0 = (((pm & vp) + vp) ^ vp) | pm | vn | tr;
    std::uint64_t hp = vn | ~(d0 | vp);
    std::uint64_t hn = d0 & vp;
    if (hp & lastBit_) ++score;
    if (hn & lastBit_) --score;
    // Each remaining character lowers the last row by one at most.
    if (score > bound + (word.size() - j - 1)) return static_cast<std::uint8_t>(bound + 1);
    hp = (hp << 1) | 1;
    hn <<= 1;
    vp = hn | ~(d0 | hp);
    vn = d0 & hp;
    previous = pm;
  }
  return static_cast<std::uint8_t>(std::min<std::size_t>(score, bound + 1));
}

std::uint8_t DistanceMatcher::Table(std::span<const std::uint16_t> word, std::uint8_t bound) const {
  const std::size_t m = pattern_.size();
  const std::size_t n = word.size();
  std::vector<std::size_t> before(n + 1), row(n + 1), next(n + 1);
  for (std::size_t j = 0; j <= n; ++j) row[j] = j;
  for (std::size_t i = 1; i <= m; ++i) {
    next[0] = i;
    std::size_t least = next[0];
    for (std::size_t j = 1; j <= n; ++j) {
      const std::size_t cost = pattern_[i - 1] == word[j - 1] ? 0 : 1;
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + cost});
      if (i > 1 && j > 1 && pattern_[i - 1] == word[j - 2] && pattern_[i - 2] == word[j - 1]) {
        next[j] = std::min(next[j], before[j - 2] + 1);
      }
      least = std::min(least, next[j]);
    }
    if (least > bound) return static_cast<std::uint8_t>(bound + 1);
    before.swap(row);
    row.swap(next);
  }
  return static_cast<std::uint8_t>(std::min<std::size_t>(row[n], bound + 1));
}

}  // namespace quildo::search
