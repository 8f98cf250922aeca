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

TEST(BuildTranslationText, ShowsTheHitsFromTheFrontInWholeLines) {
  HitList hits;
  hits.push_front({Text("a"), Text("1")});
  hits.push_front({Text("b"), Text("2")});
  EXPECT_EQ(search::BuildTranslationText(hits), "b 2\r\na 1\r\n");
  EXPECT_EQ(search::BuildTranslationText(hits, 7), "b 2\r\n");
  EXPECT_EQ(search::BuildTranslationText(HitList()), "");
}

// However many hits a scan finds, the list keeps only as many as a text
// can show, the newest.
TEST(HitList, LetsTheOldestGoBeyondItsCapacity) {
  HitList hits(3);
  for (int i = 0; i < 10; ++i) hits.push_front({Text(std::to_string(i)), Text()});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits.begin()->Word, Text("9"));
  EXPECT_EQ(std::prev(hits.end())->Word, Text("7"));
  std::string order;
  for (const HitNode& hit : hits) order += hit.Word.str();
  EXPECT_EQ(order, "987");
}

}  // namespace
}  // namespace quildo::test
