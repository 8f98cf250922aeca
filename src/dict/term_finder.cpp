#include "dict/term_finder.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quildo {

namespace {

const std::uint8_t* SlowFind(const std::uint8_t* data, std::size_t length, const Text& term) {
  return static_cast<const std::uint8_t*>(::memmem(data, length, term.data(), term.size()));
}

}  // namespace

const std::uint8_t* TermFinder::Find(const std::uint8_t* data, std::size_t length) const {
  const std::size_t m = term_.size();
  if (m == 0 || length < m) return nullptr;
  if (m == 1) return static_cast<const std::uint8_t*>(std::memchr(data, term_[0], length));
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i first = _mm_set1_epi8(static_cast<char>(term_[0]));
  const __m128i last = _mm_set1_epi8(static_cast<char>(term_[m - 1]));
  // Sixteen candidate starts i..i+15 at a time; their last bytes reach
  // i + 15 + m - 1, which must lie inside the run.
  for (; i + 16 + m - 1 <= length; i += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + m - 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(data + at + 1, term_.data() + 1, m - 2) == 0) return data + at;
      mask &= mask - 1;
    }
  }
#endif
  return SlowFind(data + i, length - i, term_);
}

}  // namespace quildo
