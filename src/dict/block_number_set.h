#pragma once

#include <array>
#include <cstdint>

#include "dict/format.h"

namespace quildo {

// The set of block numbers that index entries name, over every number the
// format allows (0 up to kNoBlock - 1).
class BlockNumberSet {
 public:
  void Clear() { words_.fill(0); }
  void Include(std::uint16_t n) { words_[n / 64] |= Bit(n); }
  void Exclude(std::uint16_t n) { words_[n / 64] &= ~Bit(n); }
  bool Contains(std::uint16_t n) const { return (words_[n / 64] & Bit(n)) != 0; }

  // The smallest number not in the set, counting up from 0; kNoBlock when
  // every allowed number is taken.
  std::uint16_t LowestAbsent() const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      if (words_[w] == ~std::uint64_t{0}) continue;
      const std::uint64_t free = ~words_[w];
      const auto n = static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(free)));
      return n < format::kNoBlock ? static_cast<std::uint16_t>(n) : format::kNoBlock;
    }
    return format::kNoBlock;
  }

  friend bool operator==(const BlockNumberSet&, const BlockNumberSet&) = default;

 private:
  static std::uint64_t Bit(std::uint16_t n) { return std::uint64_t{1} << (n % 64); }

  std::array<std::uint64_t, (format::kNoBlock + 63) / 64> words_{};
};

}  // namespace quildo
