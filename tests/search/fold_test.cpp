#include "search/fold.h"

#include <gtest/gtest.h>

#include <compare>
#include <string>

namespace quildo::search {
namespace {

struct FoldCase {
  const char* Name;
  std::string Text;
  std::string Folded;
};

class FoldCases : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldCases, FoldsAsTheRulesSay) { EXPECT_EQ(FoldToString(GetParam().Text), GetParam().Folded); }

INSTANTIATE_TEST_SUITE_P(
    Rules, FoldCases,
    ::testing::Values(FoldCase{"AsciiCase", "Bank", "bank"}, FoldCase{"AsciiOther", "a-Z_9@", "a-z_9@"},
                      FoldCase{"FullWidthUpper", "\x82\x61\x82\x60\x82\x6D\x82\x6A", "bank"},  // ＢＡＮＫ
                      FoldCase{"FullWidthLower", "\x82\x81\x82\x9A", "az"},                    // ａｚ
                      FoldCase{"FullWidthDigits", "\x82\x4F\x82\x58", "09"},                   // ０９
                      FoldCase{"KatakanaFirstAndLast", "\x83\x40\x83\x7E\x83\x80\x83\x93",
                               "\x82\x9F\x82\xDD\x82\xDE\x82\xF1"},  // ァミムン → ぁみむん
                      FoldCase{"KatakanaKeptWithoutHiragana", "\x83\x94\x83\x95\x83\x96",
                               "\x83\x94\x83\x95\x83\x96"},                                 // ヴヵヶ
                      FoldCase{"VoicedStaysVoiced", "\x83\x4B", "\x82\xAA"},                // ガ → が, not か
                      FoldCase{"HalfWidthKana", "\xB6\xC5", "\x82\xA9\x82\xC8"},            // ｶﾅ → かな
                      FoldCase{"HalfWidthVoiced", "\xB6\xDE\xCA\xDF", "\x82\xAA\x82\xCF"},  // ｶﾞﾊﾟ → がぱ
                      FoldCase{"HalfWidthVu", "\xB3\xDE", "\x83\x94"},                      // ｳﾞ → ヴ
                      FoldCase{"MarkThatJoinsNothing", "\xC5\xDE", "\x82\xC8\x81\x4A"},     // ﾅﾞ → な゛
                      FoldCase{"HalfWidthPunctuation", "\xA1\xB0", "\x81\x42\x81\x5B"},     // ｡ｰ → 。ー
                      FoldCase{"KanjiUnchanged", "\x8E\x9A\x8F\x91", "\x8E\x9A\x8F\x91"},   // 字書
                      // The trail byte of ソ is a backslash and of ア an upper-case A:
                      // neither is folded as ASCII.
                      FoldCase{"TrailBytesAreNotAscii", "\x83\x5C\x83\x41", "\x82\xBB\x82\xA0"},
                      FoldCase{"LoneLeadByteAtTheEnd", std::string("a\x83", 2), std::string("a\x83", 2)},
                      FoldCase{"Empty", "", ""}),
    [](const auto& param) { return std::string(param.param.Name); });

// Every half-width katakana against its full-width form as Unicode's
// compatibility mapping gives it, turned to hiragana.
TEST(Fold, EveryHalfWidthKanaFoldsAsItsFullWidthForm) {
  const char* expected[] = {
      "\x81\x42", "\x81\x75", "\x81\x76", "\x81\x41", "\x81\x45", "\x82\xf0", "\x82\x9f", "\x82\xa1", "\x82\xa3",
      "\x82\xa5", "\x82\xa7", "\x82\xe1", "\x82\xe3", "\x82\xe5", "\x82\xc1", "\x81\x5b", "\x82\xa0", "\x82\xa2",
      "\x82\xa4", "\x82\xa6", "\x82\xa8", "\x82\xa9", "\x82\xab", "\x82\xad", "\x82\xaf", "\x82\xb1", "\x82\xb3",
      "\x82\xb5", "\x82\xb7", "\x82\xb9", "\x82\xbb", "\x82\xbd", "\x82\xbf", "\x82\xc2", "\x82\xc4", "\x82\xc6",
      "\x82\xc8", "\x82\xc9", "\x82\xca", "\x82\xcb", "\x82\xcc", "\x82\xcd", "\x82\xd0", "\x82\xd3", "\x82\xd6",
      "\x82\xd9", "\x82\xdc", "\x82\xdd", "\x82\xde", "\x82\xdf", "\x82\xe0", "\x82\xe2", "\x82\xe4", "\x82\xe6",
      "\x82\xe7", "\x82\xe8", "\x82\xe9", "\x82\xea", "\x82\xeb", "\x82\xed", "\x82\xf1"};
  for (int b = 0xA1; b <= 0xDD; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(FoldToString(one), expected[b - 0xA1]) << "byte " << std::hex << b;
  }
}

TEST(Fold, FullWidthAndHalfWidthKatakanaMeetHiragana) {
  const std::string hiragana = "\x82\xA9\x82\xC8";                                                // かな
  EXPECT_EQ(FoldToString("\x83\x4A\x83\x69"), hiragana);                                          // カナ
  EXPECT_EQ(FoldToString("\xB6\xC5"), hiragana);                                                  // ｶﾅ
  EXPECT_NE(FoldToString("\x82\xA0\x82\xAA\x82\xE9"), FoldToString("\x82\xA0\x82\xA9\x82\xE9"));  // あがる ≠ あかる
}

TEST(Fold, TheLongestHalfWidthTextFitsTheKey) {
  const std::string text(Text::kCapacity, '\xB1');  // ｱ x 255 → あ x 255
  FoldedKey key;
  Fold(text, key);
  ASSERT_EQ(key.Size, kMaxFoldedBytes);
  EXPECT_EQ(key.view().substr(kMaxFoldedBytes - 2), "\x82\xA0");
}

TEST(FoldedOrder, FoldedFormFirstThenBytes) {
  EXPECT_TRUE(std::is_lt(FoldedOrder("Bank", "bank")));
  EXPECT_TRUE(std::is_lt(FoldedOrder("bank", "Banks")));
  EXPECT_TRUE(std::is_lt(FoldedOrder("apple", "Bank")));  // byte order would put "Bank" first
  EXPECT_TRUE(std::is_eq(FoldedOrder("bank", "bank")));
}

TEST(FoldedStartsWith, ComparesTheFoldedFormsPrefix) {
  EXPECT_TRUE(FoldedStartsWith("Banking", "bank"));
  EXPECT_TRUE(FoldedStartsWith("\x82\x61\x82\x60\x82\x6D\x82\x6A", "ban"));
  EXPECT_TRUE(FoldedStartsWith("\xB6\xC5", "\x82\xA9"));
  EXPECT_FALSE(FoldedStartsWith("Ban", "bank"));
  EXPECT_FALSE(FoldedStartsWith("\xB6\xDE", "\x82\xA9"));  // ｶﾞ is が, which does not begin with か
  EXPECT_TRUE(FoldedStartsWith("anything", ""));
}

TEST(FoldAccentsUtf8, LatinLettersLoseTheirAccents) {
  EXPECT_EQ(FoldAccentsUtf8("caf\xC3\xA9"), "cafe");                 // café
  EXPECT_EQ(FoldAccentsUtf8("\xC3\x85ngstr\xC3\xB6m"), "Angstrom");  // Ångström
  EXPECT_EQ(FoldAccentsUtf8("Stra\xC3\x9F"
                            "e"),
            "Strasse");                                  // Straße
  EXPECT_EQ(FoldAccentsUtf8("\xC5\x93uvre"), "oeuvre");  // œuvre
  EXPECT_EQ(FoldAccentsUtf8("2\xC3\x97"
                            "3"),
            "2\xC3\x97"
            "3");                                                              // × is no letter
  EXPECT_EQ(FoldAccentsUtf8("\xE9\xA3\x9F"), "\xE9\xA3\x9F");                  // 食 unchanged
  EXPECT_EQ(FoldAccentsUtf8(std::string("\xC3", 1)), std::string("\xC3", 1));  // cut sequence kept
}

}  // namespace
}  // namespace quildo::search
