// Each byte kernel against its plain version and the answer its input was
// built to give, over lengths around the word and vector widths, with the
// match at the first and the last place it can be and at unaligned starts.
// The bytes lie at the very end of a heap allocation, so that ASan catches a
// read or write past them. Built twice: as the kernels are, and with every
// kernel its plain version (QUILDO_PLAIN_BYTE_OPS).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dict/byte_ops.h"
#include "dict/byte_ops_find.h"

namespace quildo::detail {

std::string Name(FindPath path) {
  switch (path) {
    case FindPath::Plain:
      return "Plain";
    case FindPath::Memmem:
      return "Memmem";
    case FindPath::Sse2:
      return "Sse2";
    case FindPath::Avx2:
      return "Avx2";
    case FindPath::Avx512:
      return "Avx512";
  }
  return "Unknown";
}
// How GoogleTest shows a path (found next to the type).
void PrintTo(FindPath path, std::ostream* out) { *out << Name(path); }

namespace {

constexpr std::size_t kLengths[] = {0, 1, 2, 3, 7, 8, 15, 16, 31, 32, 63, 64, 65, 255};
// Where the bytes start after an aligned allocation's start.
constexpr std::size_t kShifts[] = {0, 1, 5};
constexpr std::uint8_t kGuard = 0xAA;

// size bytes at the end of an allocation of their own, after shift bytes of
// kGuard.
class TailBytes {
 public:
  TailBytes(std::size_t size, std::size_t shift)
      : storage_(std::make_unique<std::uint8_t[]>(shift + size)), shift_(shift), size_(size) {
    std::fill_n(storage_.get(), shift, kGuard);
    // Bytes that are neither zero nor a term's.
    for (std::size_t i = 0; i < size; ++i) data()[i] = static_cast<std::uint8_t>(0x21 + (i * 37) % 200);
  }
  std::uint8_t* data() { return storage_.get() + shift_; }
  std::uint8_t& operator[](std::size_t i) { return data()[i]; }
  std::span<const std::uint8_t> span() { return {data(), size_}; }
  bool GuardKept() const {
    return std::all_of(storage_.get(), storage_.get() + shift_, [](auto b) { return b == kGuard; });
  }

 private:
  std::unique_ptr<std::uint8_t[]> storage_;
  std::size_t shift_;
  std::size_t size_;
};

// The first and the last place of n.
std::vector<std::size_t> EndPlaces(std::size_t n) {
  if (n == 0) return {};
  if (n == 1) return {0};
  return {0, n - 1};
}

std::string Case(std::size_t n, std::size_t shift, std::size_t place = 0) {
  return "length " + std::to_string(n) + ", shift " + std::to_string(shift) + ", place " + std::to_string(place);
}

TEST(ByteOps, TheBuildSwitchPicksThePlainVersions) {
  EXPECT_EQ(kPlainByteOps, QUILDO_TEST_EXPECTS_PLAIN_BYTE_OPS != 0);
  if (kPlainByteOps) {
    EXPECT_EQ(BestFindPath(), FindPath::Plain);
  }
}

TEST(ByteOps, CompareBytesGivesTheFirstDifference) {
  for (const std::size_t n : kLengths) {
    for (const std::size_t shift : kShifts) {
      TailBytes a(n, shift);
      TailBytes b(n, (shift + 3) % 8);  // not aligned as a is
      EXPECT_EQ(CompareBytes(a.data(), b.data(), n), 0) << Case(n, shift);
      EXPECT_EQ(PlainCompareBytes(a.data(), b.data(), n), 0) << Case(n, shift);
      for (const std::size_t place : EndPlaces(n)) {
        for (const auto& [x, y] : {std::pair{0x10, 0xF0}, std::pair{0xF0, 0x10}}) {
          TailBytes c(n, shift);
          TailBytes d(n, (shift + 3) % 8);
          c[place] = static_cast<std::uint8_t>(x);
          d[place] = static_cast<std::uint8_t>(y);
          // A later difference the other way, which must not decide.
          if (place + 1 < n) {
            c[n - 1] = static_cast<std::uint8_t>(y);
            d[n - 1] = static_cast<std::uint8_t>(x);
          }
          EXPECT_EQ(CompareBytes(c.data(), d.data(), n), x - y) << Case(n, shift, place);
          EXPECT_EQ(PlainCompareBytes(c.data(), d.data(), n), x - y) << Case(n, shift, place);
        }
      }
    }
  }
}

using CopyKernel = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t);

// Copies count bytes from a run of room bytes into another with kernel.
void ExpectCopied(CopyKernel kernel, std::size_t count, std::size_t room, std::size_t shift) {
  TailBytes from(room, shift);
  TailBytes to(room, (shift + 3) % 8);
  for (std::size_t i = 0; i < room; ++i) to[i] = 0;
  kernel(to.data(), from.data(), count);
  EXPECT_TRUE(std::equal(to.data(), to.data() + count, from.data())) << Case(count, shift);
  EXPECT_TRUE(to.GuardKept()) << Case(count, shift);
}

TEST(ByteOps, CopyShortCopiesOnlyItsBytes) {
  for (const std::size_t n : kLengths) {
    for (const std::size_t shift : kShifts) {
      ExpectCopied(CopyShort, n, n, shift);
      ExpectCopied(PlainCopyShort, n, n, shift);
    }
  }
}

TEST(ByteOps, CopyInEightsStaysInsideItsReach) {
  for (const std::size_t n : kLengths) {
    for (const std::size_t shift : kShifts) {
      ExpectCopied(CopyInEights, n, CopyInEightsReach(n), shift);
      ExpectCopied(PlainCopyInEights, n, CopyInEightsReach(n), shift);
    }
  }
}

TEST(ByteOps, ZeroByteMarksFindTheFirstZero) {
  for (const std::uint64_t filler : {0x01u, 0x80u, 0xFFu}) {
    const std::uint64_t word = filler * 0x0101010101010101u;
    EXPECT_EQ(ZeroByteMarks(word), 0u) << filler;
    EXPECT_EQ(PlainZeroByteMarks(word), 0u) << filler;
    for (int place = 0; place < 8; ++place) {
      const std::uint64_t one = word & ~(std::uint64_t{0xFF} << (8 * place));
      // The bytes above zeros too: the fast marks may be false there.
      const std::uint64_t upward = word & ~(~std::uint64_t{0} << (8 * place));
      for (const std::uint64_t v : {one, upward}) {
        EXPECT_EQ(std::countr_zero(ZeroByteMarks(v)) / 8, place) << std::hex << v;
        EXPECT_EQ(std::countr_zero(PlainZeroByteMarks(v)) / 8, place) << std::hex << v;
      }
      EXPECT_EQ(PlainZeroByteMarks(one), std::uint64_t{0x80} << (8 * place)) << std::hex << one;
    }
  }
}

// The 1-based ranges [from, last] of a run of n bytes that the tests of the
// terminated runs look in: the whole run and all but its first byte.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Ranges(std::size_t n) {
  const auto last = static_cast<std::uint32_t>(n);
  if (n < 2) return {{1, last}};
  return {{1, last}, {2, last}, {1, last - 1}};
}

TEST(ByteOps, ShortTerminatedLengthFindsTheZeroInsideItsRange) {
  for (const std::size_t n : kLengths) {
    for (const std::size_t shift : kShifts) {
      for (const auto& [from, last] : Ranges(n)) {
        TailBytes block(n, shift);
        // Zeros just outside the range, which must not count.
        if (from > 1) block[from - 2] = 0;
        if (last < n) block[last] = 0;
        EXPECT_EQ(ShortTerminatedLength(block.data(), from, last), -1) << Case(n, shift, from);
        EXPECT_EQ(PlainShortTerminatedLength(block.data(), from, last), -1) << Case(n, shift, from);
        for (const std::uint32_t place : {from, last}) {
          if (place > last || place < from) continue;
          const std::uint8_t kept = block[place - 1];
          block[place - 1] = 0;
          const auto expected = static_cast<int>(place - from);
          EXPECT_EQ(ShortTerminatedLength(block.data(), from, last), expected) << Case(n, shift, place);
          EXPECT_EQ(PlainShortTerminatedLength(block.data(), from, last), expected) << Case(n, shift, place);
          block[place - 1] = kept;
        }
      }
    }
  }
}

// Whether a suffix length leaves the entry [from, last] no room for the
// suffix's zero and the attribute byte after it.
bool Damaging(int length, std::uint32_t from, std::uint32_t last) {
  return length < 0 || static_cast<std::uint32_t>(length) + 2 > last - from + 1;
}

TEST(ByteOps, SuffixLengthIsExactOrAsDamaging) {
  for (const std::size_t n : kLengths) {
    if (n == 0) continue;
    const auto blockSize = static_cast<std::uint16_t>(n);
    for (const std::size_t shift : kShifts) {
      for (const auto& [from, last] : Ranges(n)) {
        // No zero, a zero at the first and the last place of the entry,
        // and one past its end inside the block.
        for (const std::uint32_t zeroAt : {0u, from, last, last + 1}) {
          if (zeroAt > n) continue;
          TailBytes block(n, shift);
          if (zeroAt != 0) block[zeroAt - 1] = 0;
          const int expected = zeroAt != 0 && zeroAt <= last ? static_cast<int>(zeroAt - from) : -1;
          const int plain = PlainSuffixLength(block.data(), blockSize, from, last);
          const int fast = SuffixLength(block.data(), blockSize, from, last);
          EXPECT_EQ(plain, expected) << Case(n, shift, zeroAt);
          EXPECT_EQ(Damaging(fast, from, last), Damaging(expected, from, last)) << Case(n, shift, zeroAt);
          if (!Damaging(expected, from, last)) {
            EXPECT_EQ(fast, expected) << Case(n, shift, zeroAt);
          }
        }
      }
    }
  }
}

TEST(ByteOps, LeadingBytesAreTheFirstEightHighestFirst) {
  for (const std::size_t n : kLengths) {
    for (const std::size_t shift : kShifts) {
      TailBytes word(n, shift);
      std::uint64_t expected = 0;
      for (std::size_t i = 0; i < std::min<std::size_t>(n, 8); ++i) {
        word[i] = static_cast<std::uint8_t>(0xA1 + i);
        expected |= std::uint64_t{word[i]} << (56 - 8 * i);
      }
      EXPECT_EQ(LeadingBytes(word.data(), n), expected) << Case(n, shift);
      EXPECT_EQ(PlainLeadingBytes(word.data(), n), expected) << Case(n, shift);
    }
  }
}

TEST(ByteOps, ZeroBitsOf64MarkEachZero) {
  const std::vector<std::vector<std::size_t>> zeroSets = {{}, {0}, {63}, {0, 15, 16, 47, 63}};
  for (const std::size_t shift : kShifts) {
    for (const std::vector<std::size_t>& zeros : zeroSets) {
      TailBytes bytes(64, shift);
      std::uint64_t expected = 0;
      for (const std::size_t i : zeros) {
        bytes[i] = 0;
        expected |= std::uint64_t{1} << i;
      }
      EXPECT_EQ(ZeroBitsOf64(bytes.data()), expected) << Case(64, shift, zeros.empty() ? 0 : zeros.back());
      EXPECT_EQ(PlainZeroBitsOf64(bytes.data()), expected) << Case(64, shift, zeros.empty() ? 0 : zeros.back());
    }
  }
}

// Walks an area as the index's decoding does: each search from just past
// the last zero found, except that after a zero more than 64 bytes on the
// next search starts before it (a word cut at 255 bytes does so).
template <class Scan>
std::vector<std::size_t> WalkZeros(std::span<const std::uint8_t> area) {
  Scan scan(area);
  std::vector<std::size_t> found;
  std::size_t from = 0;
  while (from < area.size()) {
    scan.SkipTo(from);
    const std::size_t zero = scan.Next();
    found.push_back(zero);
    from = zero - from > 64 ? from + 66 : zero + 1;
  }
  return found;
}

TEST(ByteOps, ZeroByteScanFindsEachNextZero) {
  std::vector<std::size_t> lengths(std::begin(kLengths), std::end(kLengths));
  lengths.insert(lengths.end(), {130, 200});
  for (const std::size_t n : lengths) {
    for (const std::size_t shift : kShifts) {
      for (const int layout : {0, 1, 2, 3}) {
        TailBytes area(n, shift);
        // None, the first and the last place, and every 70th byte.
        for (std::size_t i = 0; i < n; ++i) {
          const bool endPlace = i == 0 || i + 1 == n;
          if ((layout == 1 && endPlace) || (layout == 2 && i + 1 == n) || (layout == 3 && i % 70 == 69)) area[i] = 0;
        }
        std::vector<std::size_t> expected;
        for (std::size_t from = 0; from < n;) {
          const auto zero = static_cast<std::size_t>(std::find(area.data() + from, area.data() + n, 0) - area.data());
          expected.push_back(zero);
          from = zero - from > 64 ? from + 66 : zero + 1;
        }
        EXPECT_EQ(WalkZeros<WordZeroByteScan>(area.span()), expected) << Case(n, shift, layout);
        EXPECT_EQ(WalkZeros<PlainZeroByteScan>(area.span()), expected) << Case(n, shift, layout);
      }
    }
  }
}

std::string PathName(const testing::TestParamInfo<FindPath>& info) { return Name(info.param); }

class FindTermPath : public testing::TestWithParam<FindPath> {
 protected:
  void SetUp() override {
    if (!CanFindWith(GetParam())) GTEST_SKIP() << "this build or processor has not the path";
  }
};

// A term of size bytes, all different, so that no copy of it overlaps
// another; and a near miss of it: the same with one byte that no term holds
// at its second-last place (the last, for two bytes), so that a run of near
// misses holds the term nowhere but shows many starts whose first bytes
// match, and for three bytes or more whose last bytes match too.
std::vector<std::uint8_t> Term(std::size_t size) {
  std::vector<std::uint8_t> term(size);
  for (std::size_t i = 0; i < size; ++i) term[i] = static_cast<std::uint8_t>(0x30 + i);
  return term;
}
std::vector<std::uint8_t> NearMiss(std::vector<std::uint8_t> term) {
  term[term.size() >= 3 ? term.size() - 2 : term.size() - 1] = 0xFE;
  return term;
}

TEST_P(FindTermPath, FindsTheFirstPlaceOrNone) {
  for (const std::size_t size : {1, 2, 3, 4, 17, 64, 65}) {
    const std::vector<std::uint8_t> term = Term(size);
    const std::vector<std::uint8_t> miss = NearMiss(term);
    for (const std::size_t n : kLengths) {
      for (const std::size_t shift : kShifts) {
        TailBytes data(n, shift);
        for (std::size_t i = 0; i < n; ++i) data[i] = miss[i % size];
        const std::string at = Case(n, shift) + ", term of " + std::to_string(size);
        EXPECT_EQ(FindTermWith(GetParam(), data.data(), n, term.data(), size), nullptr) << at;
        if (n < size) continue;
        // At the last place, then at the first too, which is then found.
        for (const std::size_t place : {n - size, std::size_t{0}}) {
          std::copy(term.begin(), term.end(), data.data() + place);
          EXPECT_EQ(FindTermWith(GetParam(), data.data(), n, term.data(), size), data.data() + place) << at << place;
        }
      }
    }
  }
  std::uint8_t byte = 'a';
  EXPECT_EQ(FindTermWith(GetParam(), &byte, 1, &byte, 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, FindTermPath,
                         testing::Values(FindPath::Plain, FindPath::Memmem, FindPath::Sse2, FindPath::Avx2,
                                         FindPath::Avx512),
                         PathName);

TEST(ByteOps, FindTermTakesTheBestPath) {
  EXPECT_TRUE(CanFindWith(BestFindPath()));
  const std::vector<std::uint8_t> term = Term(5);
  TailBytes data(100, 1);
  std::copy(term.begin(), term.end(), data.data() + 90);
  EXPECT_EQ(FindTerm(data.data(), 100, term.data(), term.size()), data.data() + 90);
}

}  // namespace
}  // namespace quildo::detail
