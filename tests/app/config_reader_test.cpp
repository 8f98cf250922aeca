#include "app/config_reader.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace quildo::app {
namespace {

using namespace std::string_literals;

TEST(ConfigReader, IntegerLeavesItsTerminatorAndSkipLineTakesOneLineEnd) {
  // Five lines, 5, empty, 7, empty and 8, parted by CR LF, LF, CR and CR LF in that order.
  ConfigReader reader("5\r\n\n7\r\r\n8");
  EXPECT_EQ(reader.ReadInteger(), 5);
  EXPECT_EQ(reader.ReadLine().str(), "");  // stopped before the CR
  reader.SkipLine();                       // CR and the one LF behind it
  EXPECT_EQ(reader.ReadLine().str(), "");  // a LF alone ends a line too
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine().str(), "7");
  reader.SkipLine();  // a CR alone
  EXPECT_EQ(reader.ReadLine().str(), "");
  reader.SkipLine();  // CR LF
  EXPECT_EQ(reader.ReadLine().str(), "8");
  reader.SkipLine();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.Failed());
}

// A file written by a Linux editor: LF alone ends each line, and a LF CR
// pair is two line ends.
TEST(ConfigReader, LfAloneEndsALine) {
  ConfigReader reader("5\n1\nname one\n\rlast");
  EXPECT_EQ(reader.ReadInteger(), 5);
  reader.SkipLine();
  EXPECT_EQ(reader.ReadInteger(), 1);
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine().str(), "name one");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine().str(), "");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine().str(), "last");
  reader.SkipLine();
  EXPECT_TRUE(reader.AtEnd());
}

TEST(ConfigReader, IntegersAreFoundAcrossLineEndsAndControlBytes) {
  // The s suffix keeps the zero byte inside the string; a plain literal would end there.
  const std::string bytes = "\r\n\t\0\x1F 12\r\n\r\n-3"s;
  ConfigReader reader(bytes);
  EXPECT_EQ(reader.ReadInteger(), 12);
  EXPECT_EQ(reader.ReadInteger(), -3);
  EXPECT_EQ(reader.ReadInteger(), 0);  // end of file: no error
  EXPECT_FALSE(reader.Failed());
}

TEST(ConfigReader, NumberTextIsAtMost32Bytes) {
  const std::string bytes = std::string(32, '0') + "12 x";
  // The first read takes the 32 zeros and stops, so 12 counts as a number of its own. The x then
  // fails, which the value 0 alone would not show.
  ConfigReader reader(bytes);
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadInteger(), 12);
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_TRUE(reader.Failed());
}

TEST(ConfigReader, NumberForms) {
  struct Case {
    const char* text;
    std::int32_t value;
    bool fails;
  };
  // Decimal text reaches 2147483647 with either sign, so -2147483648 fails although the type could
  // hold it. Hexadecimal text is up to eight digits taken as a 32-bit pattern, so $FFFFFFFF is -1,
  // and leading zeros count as digits. A sign goes before the $, not behind it.
  const Case cases[] = {
      {"0", 0, false},
      {"+20", 20, false},
      {"-4", -4, false},
      {"2147483647", std::numeric_limits<std::int32_t>::max(), false},
      {"-2147483647", -std::numeric_limits<std::int32_t>::max(), false},
      {"2147483648", 0, true},
      {"-2147483648", 0, true},
      {"99999999999", 0, true},
      {"$14", 20, false},
      {"$aBcD", 0xABCD, false},
      {"-$14", -20, false},
      {"$7FFFFFFF", std::numeric_limits<std::int32_t>::max(), false},
      {"$80000000", std::numeric_limits<std::int32_t>::min(), false},
      {"$FFFFFFFF", -1, false},
      {"$000000014", 0, true},  // nine digits
      {"$", 0, true},
      {"$G", 0, true},
      {"$-1", 0, true},
      {"-", 0, true},
      {"+", 0, true},
      {"--1", 0, true},
      {"5x", 0, true},
      {"x", 0, true},
      {"1,5", 0, true},
      {"\xA0", 0, true},  // a byte above 0x7F is part of the text, not a blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ConfigReader reader(c.text);
    EXPECT_EQ(reader.ReadInteger(), c.value);
    EXPECT_EQ(reader.Failed(), c.fails);
  }
}

TEST(ConfigReader, FailedStateReadsZerosAndEmptyLinesAndIsAtEnd) {
  ConfigReader reader("x\r\n7\r\nname\r\n");
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_TRUE(reader.Failed());
  EXPECT_TRUE(reader.AtEnd());
  // Moving to the next line does not clear the failure, so the 7 there stays unread.
  reader.SkipLine();
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadLine().str(), "");
}

TEST(ConfigReader, CtrlZEndsTheFile) {
  ConfigReader reader(
      "a\r\n\x1A"
      "7\r\nb");
  EXPECT_FALSE(reader.AtEnd());
  EXPECT_EQ(reader.ReadLine().str(), "a");
  reader.SkipLine();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_FALSE(reader.Failed());
  EXPECT_EQ(reader.ReadLine().str(), "");
}

TEST(ConfigReader, LinesAreCutAt255BytesAndTheRestIsSkipped) {
  const std::string bytes = std::string(300, 'n') + "\r\nb";
  ConfigReader reader(bytes);
  EXPECT_EQ(reader.ReadLine().str(), std::string(255, 'n'));
  // Drops the 45 bytes left over together with the line end.
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine().str(), "b");
}

TEST(ConfigReader, SkipLineWithoutALineEndRunsToTheEnd) {
  ConfigReader reader("5 6 7");
  EXPECT_EQ(reader.ReadInteger(), 5);
  reader.SkipLine();
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_FALSE(reader.Failed());
}

}  // namespace
}  // namespace quildo::app
