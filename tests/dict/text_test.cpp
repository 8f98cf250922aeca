#include "dict/text.h"

#include <gtest/gtest.h>

#include <string>

namespace quildo {
namespace {

TEST(Text, CutsEveryStoreAt255Bytes) {
  const std::string long_bytes(300, 'x');
  Text t(long_bytes);
  EXPECT_EQ(t.size(), 255u);
  t.Append("more");
  EXPECT_EQ(t.size(), 255u);
  Text u("ab");
  u.Append(Text(std::string(254, 'y')));
  EXPECT_EQ(u.size(), 255u);
  EXPECT_EQ(u[254], 'y');
}

// Stores copy in moves of several widths by length: every length, alone
// and behind every length, gives exactly the bytes stored and leaves the
// bytes behind them alone.
TEST(Text, StoresAndAppendsEveryLengthByteForByte) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(1 + i * 7 % 251));
  for (std::size_t n = 0; n <= 255; ++n) {
    Text t(std::string(255, '\xee'));
    t.Assign(bytes.substr(0, n));
    EXPECT_EQ(t.str(), bytes.substr(0, n)) << n;
    if (n < 255) {
      EXPECT_EQ(t.data()[n], 0xee) << n;
    }
    for (std::size_t m = 0; m <= 255 - n; m += 1 + m / 8) {
      Text u(bytes.substr(0, n));
      u.Append(bytes.substr(n + 13, m));
      EXPECT_EQ(u.str(), bytes.substr(0, n) + bytes.substr(n + 13, m)) << n << " + " << m;
    }
  }
}

TEST(Text, OrdersBytesUnsignedWithPrefixFirst) {
  struct Case {
    std::string a, b;
    int expected;  // sign of a <=> b
  } cases[] = {
      {"ab", "abc", -1},     // a leading part sorts first
      {"B", "a", -1},        // capital letters before small ones
      {"\x7f", "\x80", -1},  // bytes compare unsigned
      {"\xff", "\x01\x02", 1},
      {"", "", 0},
      {"", "a", -1},
      {"same", "same", 0},
      // Eight bytes are compared at once: the first difference decides even
      // where a later byte of the eight differs the other way.
      {std::string("12\x01"
                   "4567\xff",
                   8),
       std::string("12\x02"
                   "4567\x00",
                   8),
       -1},
      {"abcdefgh\x7fz",
       "abcdefgh\x80"
       "a",
       -1},
      {"0123456789abcdef\xff", "0123456789abcdef\x01", 1},
      {"0123456789abcdef", "0123456789abcdefg", -1},
      {std::string(255, '\xff'), std::string(254, '\xff') + "\xfe", 1},
  };
  for (const auto& c : cases) {
    for (const auto order : {Text(c.a) <=> Text(c.b), Text(c.a) <=> std::string_view(c.b)}) {
      const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
      EXPECT_EQ(sign, c.expected) << c.a << " vs " << c.b;
    }
  }
}

TEST(Text, SentinelsBoundEveryHeadword) {
  EXPECT_TRUE(LowestWord().empty());
  EXPECT_EQ(HighestWord().size(), 255u);
  EXPECT_LT(Text(std::string(254, '\xff')), HighestWord());
  EXPECT_LE(LowestWord(), Text(""));
}

TEST(Text, CommonPrefixLengthStopsAtTheShorter) {
  EXPECT_EQ(CommonPrefixLength(Text("abc"), Text("abd")), 2u);
  EXPECT_EQ(CommonPrefixLength(Text("ab"), Text("abc")), 2u);
  EXPECT_EQ(CommonPrefixLength(Text(""), Text("abc")), 0u);
  EXPECT_EQ(CommonPrefixLength(Text("x"), Text("y")), 0u);
}

}  // namespace
}  // namespace quildo
