#pragma once

// Finds the zero bytes of an area in turn, 64 at a time: the ends of the
// first words of an index area. Walking entry by entry, where each search
// starts depends on where the last one ended; keeping the zero bytes of 64
// as bits makes each step a bit count instead of a byte search.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quildo::detail {

// Bit i set where p[i] is zero, for i < 64.
inline std::uint64_t ZeroBitsOf64(const std::uint8_t* p) {
  std::uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
    bits |= static_cast<std::uint64_t>(found) << (16 * k);
  }
#else
  for (int i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(p[i] == 0) << i;
#endif
  return bits;
}

class ZeroByteScan {
 public:
  explicit ZeroByteScan(std::span<const std::uint8_t> area) : area_(area) { Load(0); }

  // The next search starts at from, at or after the last one's start.
  void SkipTo(std::size_t from) {
    from_ = from;
    // Before the 64 bytes held: only after a word cut at 255 bytes, whose
    // zero further on was found.
    if (from < base_) [[unlikely]] Load(from & ~std::size_t{63});
    ClearBelow(from);
  }
  // The first zero byte at or after the start, or the area's size when
  // there is none.
  std::size_t Next() {
    while (bits_ == 0) {
      if (base_ + 64 >= area_.size()) return area_.size();
      Load(base_ + 64);
      if (from_ > base_) ClearBelow(from_);
    }
    return base_ + static_cast<std::size_t>(std::countr_zero(bits_));
  }

 private:
  // Drops the zeros before from, which is not before the bytes held.
  void ClearBelow(std::size_t from) {
    const std::size_t into = from - base_;
    bits_ = into < 64 ? bits_ & (~std::uint64_t{0} << into) : 0;
  }
  void Load(std::size_t base) {
    base_ = base;
    if (base + 64 <= area_.size()) {
      bits_ = ZeroBitsOf64(area_.data() + base);
      return;
    }
    // The last bytes, with bytes that are not zero behind them.
    std::uint8_t tail[64];
    std::memset(tail, 0xFF, sizeof tail);
    if (base < area_.size()) std::memcpy(tail, area_.data() + base, area_.size() - base);
    bits_ = ZeroBitsOf64(tail);
  }

  std::span<const std::uint8_t> area_;
  std::size_t base_ = 0;   // the first of the 64 bytes whose zeros bits_ holds
  std::size_t from_ = 0;   // where the search starts
  std::uint64_t bits_ = 0;  // those zeros, less the ones before from_
};

}  // namespace quildo::detail
