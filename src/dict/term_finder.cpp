#include "dict/term_finder.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace quildo {

namespace {

#if defined(__x86_64__)

// Start by start: for the few starts past the vectors' reach, a plain loop
// beats memmem, which builds a table on every call.
const std::uint8_t* SlowFind(const std::uint8_t* data, std::size_t length, const Text& term) {
  const std::size_t m = term.size();
  for (std::size_t at = 0; at + m <= length; ++at) {
    if (data[at] == term[0] && std::memcmp(data + at + 1, term.data() + 1, m - 1) == 0) return data + at;
  }
  return nullptr;
}

// The candidate starts in mask, counted from data + i: the first whose
// middle bytes match too, or nullptr.
inline const std::uint8_t* Verify(const std::uint8_t* data, std::size_t i, std::uint64_t mask, const Text& term) {
  while (mask != 0) {
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
    // The second byte first: most candidates fail there, without a call.
    if ((term.size() < 3 || data[at + 1] == term[1]) &&
        std::memcmp(data + at + 1, term.data() + 1, term.size() - 2) == 0) {
      return data + at;
    }
    mask &= mask - 1;
  }
  return nullptr;
}

// Sixty-four candidate starts i..i+63 at a time, where the processor has
// the wider vectors; as FindWide otherwise.
__attribute__((target("avx512bw"))) const std::uint8_t* FindWidest(const std::uint8_t* data, std::size_t length,
                                                                  const Text& term, std::size_t& i) {
  const std::size_t m = term.size();
  const __m512i first = _mm512_set1_epi8(static_cast<char>(term[0]));
  const __m512i last = _mm512_set1_epi8(static_cast<char>(term[m - 1]));
  for (; i + 64 + m - 1 <= length; i += 64) {
    const __m512i heads = _mm512_loadu_si512(data + i);
    const __m512i tails = _mm512_loadu_si512(data + i + m - 1);
    const __mmask64 mask = _mm512_mask_cmpeq_epi8_mask(_mm512_cmpeq_epi8_mask(heads, first), tails, last);
    if (mask != 0) {
      if (const std::uint8_t* found = Verify(data, i, mask, term)) return found;
    }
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

struct VectorSupport {
  bool wide = false;     // AVX2
  bool widest = false;   // AVX-512 with byte compares
};

// Asked of the processor itself, once, when a scan first needs it: the
// compiler's own feature test would run a probe of a dozen CPUID
// instructions as every program starts, each some microseconds under a
// hypervisor.
VectorSupport AskProcessor() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0) return {};
  unsigned low = 0, high = 0;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  // The system saves the vector registers: the upper halves of 256 bits,
  // and for AVX-512 the mask registers and upper 256 bits of all 32.
  const bool ymm = (low & 0x06) == 0x06;
  const bool zmm = ymm && (low & 0xE0) == 0xE0;
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return {};
  return {ymm && (b & bit_AVX2) != 0, zmm && (b & bit_AVX512BW) != 0};
}

const VectorSupport& Vectors() {
  static const VectorSupport support = AskProcessor();
  return support;
}

bool HasWideVectors() { return Vectors().wide; }

bool HasWidestVectors() { return Vectors().widest; }

#endif

}  // namespace

const std::uint8_t* TermFinder::Find(const std::uint8_t* data, std::size_t length) const {
  const std::size_t m = term_.size();
  if (m == 0 || length < m) return nullptr;
  if (m == 1) return static_cast<const std::uint8_t*>(std::memchr(data, term_[0], length));
  std::size_t i = 0;
#if defined(__x86_64__)
  if (HasWidestVectors()) {
    if (const std::uint8_t* found = FindWidest(data, length, term_, i)) return found;
  }
  if (HasWideVectors()) {
    if (const std::uint8_t* found = FindWide(data, length, term_, i)) return found;
  }
  if (const std::uint8_t* found = FindNarrow(data, length, term_, i)) return found;
  // The last few starts.
  return SlowFind(data + i, length - i, term_);
#else
  return static_cast<const std::uint8_t*>(::memmem(data, length, term_.data(), m));
#endif
}

}  // namespace quildo
