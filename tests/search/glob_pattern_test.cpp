// The wildcard matcher on CP932 bytes: whole characters for "?", the
// escape, and trail bytes that look like ASCII.

#include "search/glob_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace quildo::search {
namespace {

const std::string kSo = "\x83\x5C";                    // ソ: its trail byte is '\'
const std::string kHyou = "\x95\x5C";                  // 表
const std::string kSource = kSo + "\x81\x5B\x83\x58";  // ソース: ー's trail byte is '['
const std::string kKana = "\x83\x4A\x83\x69";          // カナ
const std::string kHalfKa = "\xB6";                    // ｶ
const std::string kHiraKa = "\x82\xA9";                // か

TEST(GlobPattern, MatchesWholeTextsByCharacter) {
  struct Case {
    std::string pattern;
    std::string text;
    bool fold;
    bool matches;
  } cases[] = {
      {"", "", false, true},
      {"", "a", false, false},
      {"*", "", false, true},
      {"*", kSource, false, true},
      {"a*", "abc", false, true},
      {"*c", "abc", false, true},
      {"a*c", "ac", false, true},
      {"a*b*c", "aXbYbZc", false, true},
      {"a*b*c", "aXcYb", false, false},
      {"*ab*ab", "abab", false, true},
      {"*ab*ab", "ab", false, false},
      {"abc", "abcd", false, false},
      {"?", "a", false, true},
      {"?", kSo, false, true},
      {"??", kSo, false, false},
      {"?", "ab", false, false},
      {"???", kSource, false, true},
      {"?"
       "\x81\x5B"
       "?",
       kSource, false, true},
      // '\' escapes the character after it; a trail byte '\' does not.
      {"a\\*", "a*", false, true},
      {"a\\*", "ab", false, false},
      {"a\\?", "a?", false, true},
      {"a\\?", "ab", false, false},
      {"\\\\", "\\", false, true},
      {"a\\", "a\\", false, true},
      {kSo + "*", kSource, false, true},
      {kHyou + "*", kHyou + "\x8E\xA6", false, true},
      {"*\\\\", kSo, false, false},
      {"*[*", kSource, false, false},
      {"?\x5C", kSo, false, false},
      // No match starts inside a character: ース's bytes after ソ's lead
      // byte would otherwise read as '\' and more.
      {"*\\\\\x81\x5B*", kSource, false, false},
      // Folded: case, width and kana kind.
      {"BANK", "bank", true, true},
      {"BANK", "bank", false, false},
      {"b?nk", "Bank", true, false},  // the text is folded by the caller
      {kHiraKa + "*", kHalfKa, true, false},
      {"*" + kKana, "\x82\xA9\x82\xC8", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlobPattern(c.pattern, c.fold).Matches(c.text), c.matches)
        << testing::PrintToString(c.pattern) << " on " << testing::PrintToString(c.text) << (c.fold ? " folded" : "");
  }
}

// The field's text is a pattern only where the pattern would read a
// wildcard: not after '\', and a '\' that is ソ's trail byte escapes nothing.
TEST(GlobPattern, HoldsAWildcardOnlyWhereOneIsRead) {
  const struct {
    std::string text;
    bool holds;
  } cases[] = {
      {"bank", false}, {"ba*k", true},    {"ba?k", true},      {"ba\\*k", false}, {"ba\\?", false},
      {"\\\\*", true}, {kSo + "*", true}, {kHyou + "?", true}, {"", false},       {"\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsWildcard(c.text), c.holds) << c.text;
}

TEST(GlobPattern, FoldsItsLiteralPartsAsAWhole) {
  // ｶﾞ is one folded character, が.
  const GlobPattern halfWidth("\xB6\xDE?", true);
  EXPECT_TRUE(halfWidth.Matches("\x82\xAA\x82\xA9"));  // がか
  EXPECT_FALSE(halfWidth.Matches("\x82\xA9\x81\x4A\x82\xA9"));
  EXPECT_EQ(GlobPattern("AB*cd?E", true).LongestLiteral(), "ab");
}

}  // namespace
}  // namespace quildo::search
