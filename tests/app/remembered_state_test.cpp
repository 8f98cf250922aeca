// The state folder's files: the window's place, the last searches and the
// favourites read back as written, with what is malformed named and left
// out, and the bounds kept.

#include "app/remembered_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/remembered_file.h"
#include "support/temp_dir.h"

namespace quildo::app {
namespace {

struct LineCase {
  const char* name;
  const char* text;
  std::size_t words;
  std::size_t problems;
};

TEST(SearchHistoryFile, MalformedLinesAreNamedAndLeftOut) {
  const std::string tooLong = std::string(256, 'a') + "\nable\n";
  const std::vector<LineCase> cases = {
      {"two words, CR LF", "apple\r\nable\r\n", 2, 0}, {"a repeat", "apple\nable\napple\n", 2, 0},
      {"not UTF-8", "apple\n\xFF\xFE\nable", 2, 1},    {"not in CP932", "apple\n\xF0\x9F\x98\x80\n", 1, 1},
      {"a control byte", "ap\x01ple\nable\n", 1, 1},   {"longer than a search", tooLong.c_str(), 1, 1},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryRead read = ParseHistory(c.text, "history");
    EXPECT_EQ(read.Words.size(), c.words);
    EXPECT_EQ(read.Problems.size(), c.problems);
  }
  EXPECT_EQ(ParseHistory("a\n\x01\n", "history").Problems.front(), "history:2: control character, left out: \x01");
}

TEST(SearchHistoryFile, IsBoundedAndReadBackInItsOrder) {
  std::string text;
  for (std::size_t n = 0; n < kHistoryLimit + 10; ++n) text += "w" + std::to_string(n) + "\n";
  const HistoryRead read = ParseHistory(text, "history");
  ASSERT_EQ(read.Words.size(), kHistoryLimit);
  EXPECT_EQ(read.Words.front(), "w0");
  const std::vector<std::string> words = {"\x82\xa0", "able"};  // あ in CP932
  EXPECT_EQ(FormatHistory(words), "あ\nable\n");
  EXPECT_EQ(ParseHistory(FormatHistory(words), "history").Words, words);
}

TEST(SearchHistory, RepeatsMoveToTheFrontAndBackAndForwardWalkIt) {
  SearchHistory history({"b", "a"});
  EXPECT_EQ(history.Forward(), std::nullopt);
  EXPECT_EQ(history.Back(), "b");
  EXPECT_EQ(history.Back(), "a");
  EXPECT_EQ(history.Back(), std::nullopt);
  // The word gone back to, looked up again, stays where it is.
  history.Record("a");
  EXPECT_EQ(history.Words(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(history.Forward(), "b");
  history.Record("a");
  EXPECT_EQ(history.Words(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(history.Back(), "b");
  for (std::size_t n = 0; n < kHistoryLimit; ++n) history.Record("w" + std::to_string(n));
  EXPECT_EQ(history.Words().size(), kHistoryLimit);
}

TEST(WindowStateFile, PlacesAreReadBackAndMalformedOnesIgnored) {
  WindowState state;
  state.Known = true;
  state.Remembered = {300, -20, 520, 380, RunModes::IncMode};
  state.FileValues = {100, 200, 400, 300, RunModes::NormalMode};
  state.OtherLines = {"# mine"};
  const std::string text = FormatWindowState(state);
  EXPECT_EQ(text, "place=300 -20 520 380 1\nfile-place=100 200 400 300 0\n# mine\n");
  const WindowStateRead read = ParseWindowState(text, "state");
  EXPECT_TRUE(read.State.Known);
  EXPECT_EQ(read.State.Remembered, state.Remembered);
  EXPECT_EQ(read.State.FileValues, state.FileValues);
  EXPECT_EQ(read.State.OtherLines, state.OtherLines);

  for (const char* bad : {"place=1 2 3\n", "place=1 2 3 4 2\n", "place=1 2 3 40000 0\n", "place=a b c d 0\n"}) {
    SCOPED_TRACE(bad);
    const WindowStateRead wrong = ParseWindowState(std::string(bad) + "file-place=0 0 0 0 0\n", "state");
    EXPECT_FALSE(wrong.State.Known);
    EXPECT_EQ(wrong.Problems.size(), 1u);
  }
}

TEST(WindowStateFile, TheRememberedPlaceHoldsUntilTheFilesValuesChange) {
  WindowState state;
  state.Known = true;
  state.Remembered = {300, 138, 520, 380, RunModes::IncMode};
  state.FileValues = {100, 200, 400, 300, RunModes::NormalMode};
  Settings settings;
  settings.WinX = 100, settings.WinY = 200, settings.WinCX = 400, settings.WinCY = 300;
  Settings changed = settings;
  ApplyRememberedPlace(state, settings);
  EXPECT_EQ(PlaceOf(settings), state.Remembered);
  changed.WinCX = 450;
  ApplyRememberedPlace(state, changed);
  EXPECT_EQ(changed.WinCX, 450);
  EXPECT_EQ(changed.RunMode, RunModes::NormalMode);
}

TEST(FavouritesFile, IsTheImportersTsvAndMalformedLinesAreLeftOut) {
  Favourites marked;
  EXPECT_TRUE(marked.Toggle("apple", "\x82\xe8\x82\xf1\x82\xb2\r\n(fruit)"));  // りんご
  EXPECT_TRUE(marked.Toggle("a\tb", "x"));
  EXPECT_FALSE(marked.Toggle("a\tb", "x"));
  EXPECT_TRUE(marked.Holds("apple"));
  const std::string text = FormatFavourites(marked.Entries());
  EXPECT_EQ(text, "apple\tりんご\\r\\n(fruit)\n");
  EXPECT_EQ(ParseFavourites(text, "favourites").Entries, marked.Entries());

  const FavouritesRead read = ParseFavourites("# mine\nno tab\napple\tx\napple\ty\n\xFF\tz\nable\t\xE3\x81\x82\n", "f");
  ASSERT_EQ(read.Entries.size(), 2u);
  EXPECT_EQ(read.Entries[1].Translation, "\x82\xa0");
  EXPECT_EQ(read.Problems.size(), 3u);
}

TEST(RememberedState, WhatIsSavedIsLoadedAgainAndAnUnreadableFileIsNotWrittenOver) {
  test::TempDir dir;
  const std::string folder = dir.File("state/quildo");
  std::vector<std::string> problems;
  RememberedState state = LoadRememberedState(folder, problems);
  EXPECT_TRUE(problems.empty());
  state.History.Record("able");
  state.Marked.Toggle("apple", "x");
  ASSERT_EQ(SaveHistory(state), 0);
  ASSERT_EQ(SaveFavourites(state), 0);
  const RememberedState again = LoadRememberedState(folder, problems);
  EXPECT_EQ(again.History.Words(), state.History.Words());
  EXPECT_EQ(again.Marked.Entries(), state.Marked.Entries());

  test::WriteBytes(dir.File("state/quildo/state"), std::string(kMaxRememberedBytes + 1, '#'));
  const RememberedState tooLarge = LoadRememberedState(folder, problems);
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_TRUE(tooLarge.WindowPath.empty());
  EXPECT_EQ(SaveWindowState(tooLarge), 0);
  EXPECT_EQ(test::ReadBytes(dir.File("state/quildo/state")).size(), kMaxRememberedBytes + 1);
}

}  // namespace
}  // namespace quildo::app
