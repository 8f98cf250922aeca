// The texts the workers leave for the main window.

#include <gtest/gtest.h>

#include "search/search_text.h"

namespace quildo::test {
namespace {

ResultEntry Entry(const std::string& word, const std::string& translation) {
  ResultEntry e;
  e.Word = Text(word);
  e.Translation = Text(translation);
  return e;
}

TEST(BuildListText, MarksTheExactMatchAndEndsEachLineWithCrLf) {
  search::ResultList list;
  list.Count = 3;
  list.Entries[1] = Entry("cat", "neko");
  list.Entries[2] = Entry("catalog", "mokuroku");
  list.Entries[3] = Entry("cow", "");
  EXPECT_EQ(search::BuildListText(list, Text("cat")), "*cat neko\r\n catalog mokuroku\r\n cow \r\n");
  EXPECT_EQ(list.Entries[1].LineEnd, 11);
  EXPECT_EQ(list.Entries[2].LineEnd, 30);
  EXPECT_EQ(list.Entries[3].LineEnd, 37);
}

// Twenty lines of 261 bytes cannot all go into 4,096: the text ends after
// the last whole line, and the entries beyond it end where the text does.
TEST(BuildListText, KeepsOnlyWholeLinesWithinItsSize) {
  search::ResultList list;
  list.Count = 20;
  for (std::uint8_t i = 1; i <= 20; ++i) list.Entries[i] = Entry("w" + std::to_string(10 + i), std::string(254, 't'));
  const std::string text = search::BuildListText(list, Text("x"));
  EXPECT_EQ(text.size(), 15u * 261u);  // mark, 3-byte word, blank, 254, CR LF
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(list.Entries[15].LineEnd, text.size());
  EXPECT_EQ(list.Entries[16].LineEnd, text.size());
  EXPECT_EQ(list.Entries[20].LineEnd, text.size());
}

// The hits come newest first from the scan; the text keeps them in that
// order while their lines fit, and once one does not, no later one is put
// behind the gap, however short.
TEST(TranslationTextWriter, KeepsWholeLinesInTheOrderGivenUpToTheFirstThatDoesNotFit) {
  std::string text;
  search::TranslationTextWriter writer(text, 12);
  EXPECT_TRUE(writer.Take("b", "2"));
  EXPECT_TRUE(writer.Take("a", "1"));
  EXPECT_FALSE(writer.Full());
  EXPECT_FALSE(writer.Take("c", "3"));  // 15 bytes
  EXPECT_TRUE(writer.Full());
  EXPECT_FALSE(writer.Take("", ""));  // 13 bytes
  EXPECT_EQ(text, "b 2\r\na 1\r\n");
}

TEST(TranslationTextWriter, TakesTheLineThatFillsItExactly) {
  std::string text;
  search::TranslationTextWriter writer(text, 10);
  EXPECT_TRUE(writer.Take("b", "2"));
  EXPECT_TRUE(writer.Take("a", "1"));
  EXPECT_FALSE(writer.Take("c", ""));
  EXPECT_EQ(text, "b 2\r\na 1\r\n");
}

// No more lines than lines of four bytes fill it, even where their bytes
// would fit.
TEST(TranslationTextWriter, HoldsNoMoreLinesThanItsLineLimit) {
  std::string text;
  search::TranslationTextWriter writer(text, 1 << 20);
  for (std::size_t i = 1; i <= search::kTranslationTextLines; ++i) ASSERT_TRUE(writer.Take("", "")) << i;
  EXPECT_FALSE(writer.Take("", ""));
  EXPECT_TRUE(writer.Full());
  EXPECT_EQ(text.size(), 3 * search::kTranslationTextLines);
}

}  // namespace
}  // namespace quildo::test
