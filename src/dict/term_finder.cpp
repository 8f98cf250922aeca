#include "dict/term_finder.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace quildo {

namespace {

const std::uint8_t* SlowFind(const std::uint8_t* data, std::size_t length, const Text& term) {
  return static_cast<const std::uint8_t*>(::memmem(data, length, term.data(), term.size()));
}

#if defined(__x86_64__)

// The candidate starts in mask, counted from data + i: the first whose
// middle bytes match too, or nullptr.
inline const std::uint8_t* Verify(const std::uint8_t* data, std::size_t i, unsigned mask, const Text& term) {
  while (mask != 0) {
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
    if (std::memcmp(data + at + 1, term.data() + 1, term.size() - 2) == 0) return data + at;
    mask &= mask - 1;
  }
  return nullptr;
}

// Thirty-two candidate starts i..i+31 at a time; their last bytes reach
// i + 31 + m - 1, which must lie inside the run. Leaves i at the first
// start not tested.
__attribute__((target("avx2"))) const std::uint8_t* FindWide(const std::uint8_t* data, std::size_t length,
                                                             const Text& term, std::size_t& i) {
  const std::size_t m = term.size();
  const __m256i first = _mm256_set1_epi8(static_cast<char>(term[0]));
  const __m256i last = _mm256_set1_epi8(static_cast<char>(term[m - 1]));
  for (; i + 32 + m - 1 <= length; i += 32) {
    const __m256i heads = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i tails = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + m - 1));
    const auto mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(heads, first), _mm256_cmpeq_epi8(tails, last))));
    if (mask != 0) {
      if (const std::uint8_t* found = Verify(data, i, mask, term)) return found;
    }
  }
  return nullptr;
}

// The same sixteen at a time, with the instructions every x86-64 has.
const std::uint8_t* FindNarrow(const std::uint8_t* data, std::size_t length, const Text& term, std::size_t& i) {
  const std::size_t m = term.size();
  const __m128i first = _mm_set1_epi8(static_cast<char>(term[0]));
  const __m128i last = _mm_set1_epi8(static_cast<char>(term[m - 1]));
  for (; i + 16 + m - 1 <= length; i += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + m - 1));
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
    if (mask != 0) {
      if (const std::uint8_t* found = Verify(data, i, mask, term)) return found;
    }
  }
  return nullptr;
}

bool HasWideVectors() {
  // Asked once, after the processor's features are known, whatever the
  // order in which static objects are made.
  static const bool wide = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return wide;
}

#endif

}  // namespace

const std::uint8_t* TermFinder::Find(const std::uint8_t* data, std::size_t length) const {
  const std::size_t m = term_.size();
  if (m == 0 || length < m) return nullptr;
  if (m == 1) return static_cast<const std::uint8_t*>(std::memchr(data, term_[0], length));
  std::size_t i = 0;
#if defined(__x86_64__)
  if (HasWideVectors()) {
    if (const std::uint8_t* found = FindWide(data, length, term_, i)) return found;
  }
  if (const std::uint8_t* found = FindNarrow(data, length, term_, i)) return found;
#endif
  // The last few starts, and every start where no vector code is built.
  return SlowFind(data + i, length - i, term_);
}

}  // namespace quildo
