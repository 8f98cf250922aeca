#include "search/suggestions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "search/background_suggestions.h"
#include "search/search_fixture.h"

namespace quildo::search {
namespace {

struct DistanceCase {
  const char* Name;
  std::string A;
  std::string B;
  int Distance;
};

class DistanceCases : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceCases, CountsEditsOfFoldedCharacters) {
  EXPECT_EQ(SuggestionDistance(GetParam().A, GetParam().B), GetParam().Distance);
  EXPECT_EQ(SuggestionDistance(GetParam().B, GetParam().A), GetParam().Distance);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, DistanceCases,
    ::testing::Values(DistanceCase{"Same", "bank", "bank", 0}, DistanceCase{"Insert", "bank", "banks", 1},
                      DistanceCase{"Delete", "bank", "bak", 1}, DistanceCase{"Substitute", "bank", "bunk", 1},
                      DistanceCase{"Transpose", "bank", "bnak", 1}, DistanceCase{"TwoEdits", "bank", "bnk!", 2},
                      DistanceCase{"TooFar", "bank", "bxxxk", 3}, DistanceCase{"LengthsTooFarApart", "a", "abcd", 3},
                      DistanceCase{"FoldedCase", "dictionnary", "Dictionary", 1},
                      DistanceCase{"FoldedUpper", "BANK", "bsnk", 1},
                      DistanceCase{"FullWidth", "\x82\x61\x82\x60\x82\x6D\x82\x6A", "bsnk", 1},  // ＢＡＮＫ
                      // さくら, さら: one double-byte character gone, not two bytes.
                      DistanceCase{"DoubleByteDelete", "\x82\xB3\x82\xAD\x82\xE7", "\x82\xB3\x82\xE7", 1},
                      // かな, なか: a swap of two characters, not of four bytes.
                      DistanceCase{"DoubleByteTranspose", "\x82\xA9\x82\xC8", "\x82\xC8\x82\xA9", 1},
                      // カナ, かな: the same folded word.
                      DistanceCase{"KanaKind", "\x83\x4A\x83\x69", "\x82\xA9\x82\xC8", 0},
                      DistanceCase{"LongWords", std::string(70, 'a') + "xy", std::string(70, 'a') + "yx", 1},
                      DistanceCase{"LongWordsTooFar", std::string(70, 'a'), std::string(67, 'a') + "bbb", 3}),
    [](const auto& param) { return std::string(param.param.Name); });

std::vector<std::string> Words(const std::vector<Suggestion>& suggestions) {
  std::vector<std::string> words;
  for (const Suggestion& s : suggestions) words.emplace_back(s.Word.view());
  return words;
}

TEST(Suggestions, NearestFirstThenSameFirstCharacterThenFoldedOrder) {
  test::SlotFiles files;
  files.Add({{"abank", "1"},
             {"bak", "1"},
             {"bank", "1"},
             {"banker", "2"},
             {"bonk", "1"},
             {"cank", "1"},
             {"xyz", "far"},
             {"zbank", "1"}});
  SuggestionStore store;
  ASSERT_TRUE(store.Build(files.slots));
  EXPECT_EQ(Words(store.Suggest(Text("bsnk"), kMaxSuggestions)),
            (std::vector<std::string>{"bank", "bonk", "bak", "abank", "cank", "zbank"}));
  const std::vector<Suggestion> got = store.Suggest(Text("bsnk"), kMaxSuggestions);
  EXPECT_EQ(got[0].Distance, 1);
  EXPECT_EQ(got.back().Distance, 2);
}

TEST(Suggestions, AtMostTheLimit) {
  std::vector<test::Pair> pairs;
  for (char c = 'a'; c <= 'z'; ++c) pairs.emplace_back(std::string("ba") + c, "x");
  test::SlotFiles files;
  files.Add(pairs);
  SuggestionStore store;
  ASSERT_TRUE(store.Build(files.slots));
  EXPECT_EQ(store.Suggest(Text("bq"), kMaxSuggestions).size(), kMaxSuggestions);
  EXPECT_EQ(Words(store.Suggest(Text("bq"), 2)), (std::vector<std::string>{"baq", "baa"}));
}

TEST(Suggestions, OneWordOfManyDictionariesInTheFirstOnesSpelling) {
  test::SlotFiles files;
  files.Add({{"cat", "1"}});
  files.Add({{"Bank", "2"}, {"bank", "2"}});
  files.Add({{"BANK", "3"}});
  const std::vector<Suggestion> got = Suggest(Text("bsnk"), files.slots, kMaxSuggestions);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Word.view(), "Bank");
  EXPECT_EQ(got[0].Slot, 2);
}

TEST(Suggestions, NoneForAnEmptyTermOrAnEmptySet) {
  test::SlotFiles files;
  files.Add({{"a", "1"}});
  EXPECT_TRUE(Suggest(Text(), files.slots, kMaxSuggestions).empty());
  EXPECT_TRUE(Suggest(Text("zzzzzz"), files.slots, kMaxSuggestions).empty());
}

bool WaitReady(BackgroundSuggestions& background) {
  for (int i = 0; i < 2000 && !background.Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return background.Ready();
}

TEST(BackgroundSuggestions, NoneUntilBuiltThenRebuiltAfterAChange) {
  test::SlotFiles files;
  files.Add({{"bank", "1"}}, true);
  BackgroundSuggestions background(files.slots);
  ASSERT_TRUE(WaitReady(background));
  EXPECT_EQ(Words(background.Suggest(Text("bsnk"), kMaxSuggestions)), (std::vector<std::string>{"bank"}));
  ASSERT_TRUE(files.Editable(1).AddEntry(Text("bunk"), Text("2"), Text()).Changed());
  EXPECT_FALSE(background.Ready());
  EXPECT_TRUE(background.Suggest(Text("bsnk"), kMaxSuggestions).empty());
  ASSERT_TRUE(WaitReady(background));
  EXPECT_EQ(Words(background.Suggest(Text("bsnk"), kMaxSuggestions)), (std::vector<std::string>{"bank", "bunk"}));
}

}  // namespace
}  // namespace quildo::search
