#pragma once

// The hand-written byte kernels of the reader: comparing, copying and
// finding zeros eight or more bytes at a time. Each stands beside its plain
// version, a byte loop or a library call that does the same, which the tests
// hold it against. Built with QUILDO_PLAIN_BYTE_OPS defined, every kernel
// runs its plain version instead, so that a fault can be put down to a
// kernel or ruled out by one build, and so that the plain versions are
// compiled and tested in every build.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__) && !defined(QUILDO_PLAIN_BYTE_OPS)
#include <emmintrin.h>
#endif

namespace quildo::detail {

#if defined(QUILDO_PLAIN_BYTE_OPS)
inline constexpr bool kPlainByteOps = true;
#else
inline constexpr bool kPlainByteOps = false;
#endif

// Whether the kernels read words: they read them as little-endian numbers.
inline constexpr bool kWordKernels = !kPlainByteOps && std::endian::native == std::endian::little;

// memcmp's sign for count bytes, as the difference of the first two bytes
// that differ.
inline int PlainCompareBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
  return 0;
}

// The same. Headwords are mostly short and differ early, so the bytes are
// compared here, eight at a time while that many are left, instead of in a
// call.
inline int CompareBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::size_t i = 0;
  if constexpr (kWordKernels) {
    for (; i + 8 <= count; i += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + i, sizeof x);
      std::memcpy(&y, b + i, sizeof y);
      if (x != y) {
        // The first differing byte is the lowest one that differs.
        const int shift = std::countr_zero(x ^ y) & ~7;
        return static_cast<int>((x >> shift) & 0xFF) - static_cast<int>((y >> shift) & 0xFF);
      }
    }
  }
  for (; i < count; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  }
  return 0;
}

// Copies count bytes.
inline void PlainCopyShort(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if (count != 0) std::memcpy(to, from, count);
}

// Copies count bytes, Width to twice as many, with two moves of Width bytes
// that overlap: only those count bytes are read and written. (Inlined where
// the source is a short literal, GCC with the sanitizers warns about the
// moves and copies that its length rules out.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
template <std::size_t Width>
inline void CopyWithTwoMoves(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  std::uint8_t head[Width];
  std::uint8_t tail[Width];
  std::memcpy(head, from, Width);
  std::memcpy(tail, from + count - Width, Width);
  std::memcpy(to, head, Width);
  std::memcpy(to + count - Width, tail, Width);
}

// The same for the few bytes of a headword or translation, without the call
// or the string instruction (rep movs) that the compiler makes of a copy of
// unknown length, whose start costs more than the copy of so few bytes.
inline void CopyShort(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if constexpr (kPlainByteOps) {
    PlainCopyShort(to, from, count);
  } else if (count >= 16) {
    if (count > 32)
      std::memcpy(to, from, count);
    else
      CopyWithTwoMoves<16>(to, from, count);
  } else if (count >= 8) {
    CopyWithTwoMoves<8>(to, from, count);
  } else if (count >= 4) {
    CopyWithTwoMoves<4>(to, from, count);
  } else if (count != 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The bytes a copy in eights of count bytes reads and writes: count rounded
// up to eight, and eight when count is 0.
inline constexpr std::size_t CopyInEightsReach(std::size_t count) { return count == 0 ? 8 : (count + 7) / 8 * 8; }

// Copies count bytes where CopyInEightsReach(count) bytes may be read at
// from and written at to.
inline void PlainCopyInEights(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  PlainCopyShort(to, from, count);
}

// The same eight at a time, so that the few bytes of a headword's part cost
// a store or two and no call; the bytes past count are written with those
// past from's count.
inline void CopyInEights(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  if constexpr (kPlainByteOps) {
    PlainCopyInEights(to, from, count);
  } else {
    std::size_t i = 0;
    do {
      std::memcpy(to + i, from + i, 8);
      i += 8;
    } while (i < count);
  }
}

// Eight bytes as read on a little-endian machine, with the high bit of each
// byte set where it is zero.
inline std::uint64_t PlainZeroByteMarks(std::uint64_t v) {
  std::uint64_t marks = 0;
  for (int shift = 0; shift < 64; shift += 8) {
    if (((v >> shift) & 0xFF) == 0) marks |= std::uint64_t{0x80} << shift;
  }
  return marks;
}

// The same in a few instructions, with the high bit of each byte set where
// it may be zero: the lowest bit set marks the first zero byte, but those
// above it may be false (a byte 0x01 above a zero byte).
inline std::uint64_t ZeroByteMarks(std::uint64_t v) {
  if constexpr (kPlainByteOps) return PlainZeroByteMarks(v);
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  return (v - kOnes) & ~v & kHighs;
}

// Length of the zero-terminated run at [from, last] (1-based, inclusive), or
// -1 when no zero byte ends it inside that range.
inline int PlainShortTerminatedLength(const std::uint8_t* block, std::uint32_t from, std::uint32_t last) {
  for (std::uint32_t i = from; i <= last; ++i) {
    if (block[i - 1] == 0) return static_cast<int>(i - from);
  }
  return -1;
}

// The same for runs that are mostly a few bytes long, such as a headword's
// suffix: eight bytes at a time while they lie inside the range, and no
// call.
inline int ShortTerminatedLength(const std::uint8_t* block, std::uint32_t from, std::uint32_t last) {
  std::uint32_t i = from;
  if constexpr (kWordKernels) {
    for (; i + 7 <= last; i += 8) {
      std::uint64_t v;
      std::memcpy(&v, block + i - 1, sizeof v);
      const std::uint64_t zeros = ZeroByteMarks(v);
      if (zeros != 0) return static_cast<int>(i - from + static_cast<std::uint32_t>(std::countr_zero(zeros) / 8));
    }
  }
  for (; i <= last; ++i) {
    if (block[i - 1] == 0) return static_cast<int>(i - from);
  }
  return -1;
}

// The length of the suffix at from, for an entry whose last byte is at last
// in a block of blockSize bytes: the length of its zero-terminated run.
inline int PlainSuffixLength(const std::uint8_t* block, std::uint16_t, std::uint32_t from, std::uint32_t last) {
  return PlainShortTerminatedLength(block, from, last);
}

// The same, or another value that is as damaging (a zero past the entry's
// second-last byte). Most suffixes end within eight bytes, so those are
// tested as one word where the block holds them: a zero found among them
// past the entry's end still tells that the entry has no room for its
// attribute byte.
inline int SuffixLength(const std::uint8_t* block, std::uint16_t blockSize, std::uint32_t from, std::uint32_t last) {
  if constexpr (kWordKernels) {
    if (from + 7 <= blockSize) {
      std::uint64_t v;
      std::memcpy(&v, block + from - 1, sizeof v);
      const std::uint64_t zeros = ZeroByteMarks(v);
      if (zeros != 0) return std::countr_zero(zeros) / 8;
    }
  }
  return ShortTerminatedLength(block, from, last);
}

// The first eight bytes of the size bytes at bytes as one number, the first
// byte highest and zeros past the end. Where the numbers of two words
// differ, the words sort as the numbers do (a zero past the end is below the
// other word's byte there, as the shorter word is below).
inline std::uint64_t PlainLeadingBytes(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t lead = 0;
  for (std::size_t i = 0; i < 8 && i < size; ++i) lead |= std::uint64_t{bytes[i]} << (56 - 8 * i);
  return lead;
}

// The same with at most two reads, without touching a byte outside the
// word.
inline std::uint64_t LeadingBytes(const std::uint8_t* bytes, std::size_t size) {
  if constexpr (kPlainByteOps) return PlainLeadingBytes(bytes, size);
  if (size >= 8) {
    std::uint64_t lead;
    std::memcpy(&lead, bytes, sizeof lead);
    return __builtin_bswap64(lead);  // the first byte highest
  }
  if (size >= 4) {
    // Two four-byte reads that overlap where size is below 8.
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + size - 4, sizeof last);
    return std::uint64_t{__builtin_bswap32(first)} << 32 | std::uint64_t{__builtin_bswap32(last)} << (64 - 8 * size);
  }
  if (size == 0) return 0;
  // The first, middle and last byte: all there are of one to three.
  const std::size_t middle = size / 2;
  return std::uint64_t{bytes[0]} << 56 | std::uint64_t{bytes[middle]} << (56 - 8 * middle) |
         std::uint64_t{bytes[size - 1]} << (56 - 8 * (size - 1));
}

// Bit i set where p[i] is zero, for i < 64.
inline std::uint64_t PlainZeroBitsOf64(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(p[i] == 0) << i;
  return bits;
}

// The same sixteen bytes at a time where the processor has SSE2 (every
// x86-64 has).
inline std::uint64_t ZeroBitsOf64(const std::uint8_t* p) {
#if defined(__SSE2__) && !defined(QUILDO_PLAIN_BYTE_OPS)
  std::uint64_t bits = 0;
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto found = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
    bits |= static_cast<std::uint64_t>(found) << (16 * k);
  }
  return bits;
#else
  return PlainZeroBitsOf64(p);
#endif
}

// Finds the zero bytes of an area in turn: the ends of the first words of an
// index area. Each search starts at or after the last one's start.
class PlainZeroByteScan {
 public:
  explicit PlainZeroByteScan(std::span<const std::uint8_t> area) : area_(area) {}

  void SkipTo(std::size_t from) { from_ = from; }
  // The first zero byte at or after the start, or the area's size when
  // there is none.
  std::size_t Next() const {
    for (std::size_t i = from_; i < area_.size(); ++i) {
      if (area_[i] == 0) return i;
    }
    return area_.size();
  }

 private:
  std::span<const std::uint8_t> area_;
  std::size_t from_ = 0;
};

// The same 64 bytes at a time. Walking entry by entry, where each search
// starts depends on where the last one ended; keeping the zero bytes of 64
// as bits makes each step a bit count instead of a byte search.
class WordZeroByteScan {
 public:
  explicit WordZeroByteScan(std::span<const std::uint8_t> area) : area_(area) { Load(0); }

  void SkipTo(std::size_t from) {
    from_ = from;
    // Before the 64 bytes held: only after a word cut at 255 bytes, whose
    // zero further on was found.
    if (from < base_) [[unlikely]]
      Load(from & ~std::size_t{63});
    ClearBelow(from);
  }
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
  std::size_t base_ = 0;    // the first of the 64 bytes whose zeros bits_ holds
  std::size_t from_ = 0;    // where the search starts
  std::uint64_t bits_ = 0;  // those zeros, less the ones before from_
};

#if defined(QUILDO_PLAIN_BYTE_OPS)
using ZeroByteScan = PlainZeroByteScan;
#else
using ZeroByteScan = WordZeroByteScan;
#endif

}  // namespace quildo::detail
