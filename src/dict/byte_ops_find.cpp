#include "dict/byte_ops_find.h"

#include <cstring>

#if defined(__x86_64__) && !defined(QUILDO_PLAIN_BYTE_OPS)
#define QUILDO_FIND_VECTORS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace quildo::detail {

namespace {

// Start by start. Also the vector paths' way with the few starts past their
// reach: a plain loop beats memmem, which builds a table on every call.
const std::uint8_t* PlainFind(const std::uint8_t* data, std::size_t length, const std::uint8_t* term,
                              std::size_t size) {
  for (std::size_t at = 0; at + size <= length; ++at) {
    if (data[at] == term[0] && std::memcmp(data + at + 1, term + 1, size - 1) == 0) return data + at;
  }
  return nullptr;
}

#if defined(QUILDO_FIND_VECTORS)

// The lanes of one vector width: Candidates gives bit k set where the start
// heads + k has the term's first byte and tails + k its last. Only these
// functions carry their instructions' target, and FindInLanes, which all
// widths share, is inlined into a function of that target.
struct Sse2Lanes {
  static constexpr std::size_t kCount = 16;
  static std::uint64_t Candidates(const std::uint8_t* heads, const std::uint8_t* tails, std::uint8_t first,
                                  std::uint8_t last) {
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(heads));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tails));
    const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(h, _mm_set1_epi8(static_cast<char>(first))),
                                       _mm_cmpeq_epi8(t, _mm_set1_epi8(static_cast<char>(last))));
    return static_cast<unsigned>(_mm_movemask_epi8(both));
  }
};

struct Avx2Lanes {
  static constexpr std::size_t kCount = 32;
  [[gnu::target("avx2")]] static std::uint64_t Candidates(const std::uint8_t* heads, const std::uint8_t* tails,
                                                          std::uint8_t first, std::uint8_t last) {
    const __m256i h = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(heads));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tails));
    const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(h, _mm256_set1_epi8(static_cast<char>(first))),
                                          _mm256_cmpeq_epi8(t, _mm256_set1_epi8(static_cast<char>(last))));
    return static_cast<unsigned>(_mm256_movemask_epi8(both));
  }
};

struct Avx512Lanes {
  static constexpr std::size_t kCount = 64;
  [[gnu::target("avx512bw")]] static std::uint64_t Candidates(const std::uint8_t* heads, const std::uint8_t* tails,
                                                              std::uint8_t first, std::uint8_t last) {
    const __mmask64 firsts =
        _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(heads), _mm512_set1_epi8(static_cast<char>(first)));
    return _mm512_mask_cmpeq_epi8_mask(firsts, _mm512_loadu_si512(tails), _mm512_set1_epi8(static_cast<char>(last)));
  }
};

// The candidate starts in mask, counted from data + i: the first whose
// middle bytes match too, or nullptr.
inline const std::uint8_t* Verify(const std::uint8_t* data, std::size_t i, std::uint64_t mask, const std::uint8_t* term,
                                  std::size_t size) {
  while (mask != 0) {
    const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask));
    // The second byte first: most candidates fail there, without a call.
    if ((size < 3 || data[at + 1] == term[1]) && std::memcmp(data + at + 1, term + 1, size - 2) == 0) {
      return data + at;
    }
    mask &= mask - 1;
  }
  return nullptr;
}

// Lanes::kCount starts i.. at a time; their last bytes reach
// i + kCount - 1 + size - 1, which must lie inside the run. Leaves i at the
// first start not tested. The term is at least two bytes long.
template <class Lanes>
[[gnu::always_inline]] inline const std::uint8_t* FindInLanes(const std::uint8_t* data, std::size_t length,
                                                              const std::uint8_t* term, std::size_t size,
                                                              std::size_t& i) {
  const std::uint8_t first = term[0];
  const std::uint8_t last = term[size - 1];
  for (; i + Lanes::kCount + size - 1 <= length; i += Lanes::kCount) {
    const std::uint64_t mask = Lanes::Candidates(data + i, data + i + size - 1, first, last);
    if (mask != 0) {
      if (const std::uint8_t* found = Verify(data, i, mask, term, size)) return found;
    }
  }
  return nullptr;
}

[[gnu::target("avx512bw"), gnu::flatten]] const std::uint8_t* FindAvx512(const std::uint8_t* data, std::size_t length,
                                                                         const std::uint8_t* term, std::size_t size,
                                                                         std::size_t& i) {
  return FindInLanes<Avx512Lanes>(data, length, term, size, i);
}

[[gnu::target("avx2"), gnu::flatten]] const std::uint8_t* FindAvx2(const std::uint8_t* data, std::size_t length,
                                                                   const std::uint8_t* term, std::size_t size,
                                                                   std::size_t& i) {
  return FindInLanes<Avx2Lanes>(data, length, term, size, i);
}

[[gnu::flatten]] const std::uint8_t* FindSse2(const std::uint8_t* data, std::size_t length, const std::uint8_t* term,
                                              std::size_t size, std::size_t& i) {
  return FindInLanes<Sse2Lanes>(data, length, term, size, i);
}

// The widest lanes of the path first, then each narrower one on the starts
// left, then start by start.
const std::uint8_t* FindInVectors(FindPath path, const std::uint8_t* data, std::size_t length, const std::uint8_t* term,
                                  std::size_t size) {
  if (size == 1) return static_cast<const std::uint8_t*>(std::memchr(data, term[0], length));
  std::size_t i = 0;
  if (path == FindPath::Avx512) {
    if (const std::uint8_t* found = FindAvx512(data, length, term, size, i)) return found;
  }
  if (path == FindPath::Avx512 || path == FindPath::Avx2) {
    if (const std::uint8_t* found = FindAvx2(data, length, term, size, i)) return found;
  }
  if (const std::uint8_t* found = FindSse2(data, length, term, size, i)) return found;
  return PlainFind(data + i, length - i, term, size);
}

struct VectorSupport {
  bool wide = false;    // AVX2
  bool widest = false;  // AVX-512 with byte compares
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

#endif

}  // namespace

bool CanFindWith(FindPath path) {
  switch (path) {
    case FindPath::Plain:
    case FindPath::Memmem:
      return true;
#if defined(QUILDO_FIND_VECTORS)
    case FindPath::Sse2:
      return true;
    case FindPath::Avx2:
      return Vectors().wide;
    case FindPath::Avx512:
      return Vectors().widest;
#else
    case FindPath::Sse2:
    case FindPath::Avx2:
    case FindPath::Avx512:
      return false;
#endif
  }
  return false;
}

FindPath BestFindPath() {
#if defined(QUILDO_FIND_VECTORS)
  const VectorSupport& vectors = Vectors();
  return vectors.widest ? FindPath::Avx512 : vectors.wide ? FindPath::Avx2 : FindPath::Sse2;
#elif defined(QUILDO_PLAIN_BYTE_OPS)
  return FindPath::Plain;
#else
  return FindPath::Memmem;
#endif
}

const std::uint8_t* FindTermWith(FindPath path, const std::uint8_t* data, std::size_t length, const std::uint8_t* term,
                                 std::size_t size) {
  if (size == 0 || length < size) return nullptr;
  // A path this build or processor lacks would not run: the plain one does.
  if (!CanFindWith(path)) path = FindPath::Plain;
  switch (path) {
    case FindPath::Plain:
      return PlainFind(data, length, term, size);
    case FindPath::Memmem:
      return static_cast<const std::uint8_t*>(::memmem(data, length, term, size));
    case FindPath::Sse2:
    case FindPath::Avx2:
    case FindPath::Avx512:
#if defined(QUILDO_FIND_VECTORS)
      return FindInVectors(path, data, length, term, size);
#else
      break;
#endif
  }
  return PlainFind(data, length, term, size);
}

const std::uint8_t* FindTerm(const std::uint8_t* data, std::size_t length, const std::uint8_t* term, std::size_t size) {
  return FindTermWith(BestFindPath(), data, length, term, size);
}

}  // namespace quildo::detail
