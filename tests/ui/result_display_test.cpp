// The entry under the result pane's cursor, its details, and the layout
// and clipboard rules of the main window, without a window.

#include <gtest/gtest.h>

#include "../search/search_fixture.h"
#include "search/lookup_job.h"
#include "search/search_text.h"
#include "ui/layout.h"
#include "ui/result_display.h"

namespace quildo::ui {
namespace {

using test::SlotFiles;

const std::string kNeko = "\x83\x6C\x83\x52";      // ネコ
const std::string kMokuroku = "\x96\xDA\x98\x5E";  // 目録

// Whether a look-up's first headword answers its term, folded or byte for byte.
TEST(ResultDisplay, AnAnswerBeginsWithItsTermFoldedOnlyWhenTheLookUpFolded) {
  struct AnswerCase {
    const char* term;
    const char* firstWord;
    bool folded;
    bool answers;
  };
  const AnswerCase cases[] = {
      {"ban", "bank", false, true},   {"BAN", "bank", false, false},
      {"BAN", "bank", true, true},    {"\x83\x4A", "\x82\xA9\x82\xC8", true, true},  // カ finds かな
      {"bank", "banker", true, true}, {"banz", "bap", true, false},
      {"a", "", true, false},         {"", "", false, true},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " / " + c.firstWord);
    EXPECT_EQ(AnswersTheTerm({Text(c.term), Text(c.firstWord), c.folded}), c.answers);
  }
}

search::ResultList CatList() {
  search::ResultList list;
  list.Count = 2;
  list.Entries[1].Word = Text("cat");
  list.Entries[1].Translation = Text(kNeko);
  list.Entries[2].Word = Text("catalog");
  list.Entries[2].Translation = Text(kMokuroku);
  search::BuildListText(list, Text("cat"));
  return list;
}

TEST(EntryAtCursor, TheFirstByteOfALineStillGivesTheEntryBefore) {
  const search::ResultList list = CatList();
  ASSERT_EQ(list.Entries[1].LineEnd, 11);
  ASSERT_EQ(list.Entries[2].LineEnd, 26);
  for (std::int16_t offset = 0; offset <= 26; ++offset) {
    EXPECT_EQ(EntryAtCursor(list, offset), offset <= 11 ? 1 : 2) << offset;
  }
  EXPECT_EQ(EntryAtCursor(list, 27), 0);  // past the text: no entry
  EXPECT_EQ(EntryAtCursor(search::ResultList{}, 0), 0);
}

// The line an edit acts on is the one the cursor stands on, its first byte
// included.
TEST(EntryOnLine, TheFirstByteOfALineIsThatLine) {
  const search::ResultList list = CatList();
  for (std::int16_t offset = 0; offset <= 26; ++offset) {
    EXPECT_EQ(EntryOnLine(list, offset), offset < 11 ? 1 : offset < 26 ? 2 : 0) << offset;
  }
}

TEST(BuildDetailsText, LaysOutWordMeaningAndExample) {
  SlotFiles files;
  files.Add({{"cat", "neko"}});
  files.Add({{"catalog", kMokuroku, "a list"}});
  search::LookupJob job(files.slots);
  const search::LookupOutcome looked = job.Run(Text("cat"), 5);
  ASSERT_TRUE(looked.Posted);
  const search::PublishedLookup& shown = *looked.Posted;
  // The worked example: no example, 37 bytes (38 with the zero that ends it
  // in a buffer).
  ResultEntry plain = shown.List.Entries[2];
  plain.ExtType = 0;
  const std::string noExample = BuildDetailsText(files.slots, shown, plain);
  EXPECT_EQ(noExample, "[\x92\x50\x8C\xEA]\r\ncatalog\r\n[\x88\xD3\x96\xA1]\r\n" + kMokuroku + "\r\n[\x97\xE1]\r\n");
  EXPECT_EQ(noExample.size(), 37u);
  // Its example comes from its own dictionary, slot 2.
  const std::string withExample = BuildDetailsText(files.slots, shown, shown.List.Entries[2]);
  EXPECT_EQ(withExample.substr(withExample.size() - 9), "]\r\na list");
}

// After an edit of the entry's dictionary its block may hold other bytes:
// the entry is found again, or shows no example once it is gone.
TEST(BuildDetailsText, FindsAnEntryAgainAfterItsDictionaryChanged) {
  SlotFiles files;
  files.Add({{"a", "1"}});
  std::vector<test::Pair> words;
  for (int i = 0; i < 8; ++i) words.push_back({"k" + std::to_string(i), "v", "example " + std::to_string(i)});
  files.Add(words, true);
  search::LookupJob job(files.slots);
  const search::LookupOutcome looked = job.Run(Text("k5"), 1);
  ASSERT_TRUE(looked.Posted);
  const ResultEntry k5 = looked.Posted->List.Entries[1];
  EditableDictionary& dict = files.Editable(2);
  // Entries in front of it move it within its block, or to another.
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(dict.AddEntry(Text("k4" + std::to_string(i)), Text("x"), Text("e")).Changed());
  std::string text = BuildDetailsText(files.slots, *looked.Posted, k5);
  EXPECT_EQ(text.substr(text.size() - 9), "example 5");
  ASSERT_TRUE(dict.DeleteEntry(Text("k5")).Changed());
  text = BuildDetailsText(files.slots, *looked.Posted, k5);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");  // gone: no example
}

TEST(RelayoutControls, FollowsTheWindowAndGoesBack) {
  const MainControls before{{10, 200, 300, 20}, {5, 4, 380, 180}, {320, 202, 60, 20}};
  const MainControls grown = RelayoutControls(before, 40, 30);
  EXPECT_EQ(grown.SearchField, (Rect{10, 230, 340, 20}));
  EXPECT_EQ(grown.ResultPane, (Rect{5, 4, 420, 210}));
  EXPECT_EQ(grown.ActionButton, (Rect{360, 232, 60, 20}));
  const MainControls back = RelayoutControls(grown, -40, -30);
  EXPECT_EQ(back.SearchField, before.SearchField);
  EXPECT_EQ(back.ResultPane, before.ResultPane);
  EXPECT_EQ(back.ActionButton, before.ActionButton);
}

TEST(ClipboardTerm, TakesTheFirstLineTrimmedAndAtMost255Bytes) {
  const std::string kGinkou = "\x8B\xE2\x8D\x73";  // 銀行
  const std::string kWideSpace = "\x81\x40";
  struct Case {
    std::string clipboard;
    std::string term;
  };
  const Case cases[] = {
      {"zoo\n", "zoo"},
      {"apple\r\n", "apple"},
      {" \tcat \r\ndog\r\n", "cat"},
      {"new york\rcity", "new york"},
      {std::string("cat\0dog", 7), "cat"},
      {kWideSpace + kGinkou + kWideSpace + " \n", kGinkou},
      // ＝@ ends in the bytes of an ideographic space, but not in one.
      {"\x81\x81\x40", "\x81\x81\x40"},
      {"\n zoo", ""},
      {" \t\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ClipboardTerm(c.clipboard), Text(c.term)) << c.clipboard;
  EXPECT_EQ(ClipboardTerm(std::string(300, 'w')).size(), 255u);
}

}  // namespace
}  // namespace quildo::ui
