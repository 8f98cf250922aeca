// Small texts of quildo-tool taken on their own: an argument turned into
// CP932 (or refused, with the place of the fault), the names of the files an
// import divides a dictionary into, and counted nouns.

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/quildo_tool/argument_text.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/part_names.h"

namespace quildo::tool {
namespace {

std::string NotUtf8At(int byte) {
  return "the word is not valid UTF-8 at byte " + std::to_string(byte) + " (--raw takes bytes as they are)";
}

// The byte named is the first of the sequence that is no UTF-8, counted
// from 1, whatever came before it.
TEST(ArgumentText, RefusesWhatIsNoUtf8AndNamesWhere) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\xC0\xAF", NotUtf8At(2)},                     // overlong "/"
      {"ab\xED\xA0\x80", NotUtf8At(3)},                // a surrogate
      {"\xF4\x90\x80\x80", NotUtf8At(1)},              // past U+10FFFF
      {"ok\x80", NotUtf8At(3)},                        // a stray continuation byte
      {"\xE3\x81", NotUtf8At(1)},                      // cut short at the end
      {"\xE3\x81\xAD\xE3\x81\x93\xE3", NotUtf8At(7)},  // "ねこ" and a cut lead byte
      {std::string("a\0\xFF", 3), NotUtf8At(3)},       // a NUL is a character
  };
  for (const auto& [argument, problem] : cases) {
    const ArgumentText text = WordFromArgument(argument, false);
    EXPECT_FALSE(text.ok) << testing::PrintToString(argument);
    EXPECT_EQ(text.problem, problem) << testing::PrintToString(argument);
  }
  EXPECT_EQ(FieldFromArgument("\xFF", false, "example").problem,
            "the example is not valid UTF-8 at byte 1 (--raw takes bytes as they are)");
}

TEST(ArgumentText, NamesTheCharacterThatCp932CannotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xC3\xA9", "the character \"\xC3\xA9\" (U+00E9) in \"caf\xC3\xA9\" cannot be written in CP932"},
      {"\xF4\x8F\xBF\xBFz",
       "the character \"\xF4\x8F\xBF\xBF\" (U+10FFFF) in \"\xF4\x8F\xBF\xBFz\" cannot be written in CP932"},
  };
  for (const auto& [argument, problem] : cases) {
    const ArgumentText text = FieldFromArgument(argument, false, "translation");
    EXPECT_FALSE(text.ok);
    EXPECT_EQ(text.problem, problem);
  }
}

TEST(ArgumentText, ConvertsUtf8AndTakesRawBytesAsTheyStand) {
  const ArgumentText kana = WordFromArgument("\xE3\x83\x8D\xE3\x82\xB3", false);  // "ネコ"
  ASSERT_TRUE(kana.ok) << kana.problem;
  EXPECT_EQ(kana.text.str(), "\x83\x6C\x83\x52");

  const ArgumentText empty = WordFromArgument("", false);
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.text.str(), "");

  const ArgumentText raw = WordFromArgument("\xFF\x80\xE3", true);
  ASSERT_TRUE(raw.ok) << raw.problem;
  EXPECT_EQ(raw.text.str(), "\xFF\x80\xE3");

  const ArgumentText tooLong = FieldFromArgument(std::string(255, '\x81'), true, "translation");
  EXPECT_FALSE(tooLong.ok);
  EXPECT_EQ(tooLong.problem, "the translation is 255 bytes long in CP932; at most 254 are taken");
}

TEST(PartNames, NumbersTheFilesBeforeTheExtensionOfTheName) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"words.dic", {"words.dic", "words-2.dic", "words-3.dic"}},
      {"/d/words.tar.dic", {"/d/words.tar.dic", "/d/words.tar-2.dic", "/d/words.tar-3.dic"}},
      {"my.dir/words", {"my.dir/words", "my.dir/words-2", "my.dir/words-3"}},
      {".hidden", {".hidden", ".hidden-2", ".hidden-3"}},
      {"d/.hidden", {"d/.hidden", "d/.hidden-2", "d/.hidden-3"}},
      {"d/.hidden.dic", {"d/.hidden.dic", "d/.hidden-2.dic", "d/.hidden-3.dic"}},
      {"words.", {"words.", "words-2.", "words-3."}},
  };
  for (const auto& [path, names] : cases) EXPECT_EQ(PartNames(path, 3), names) << path;
  EXPECT_EQ(PartNames("words.dic", 1), std::vector<std::string>{"words.dic"});
  EXPECT_EQ(PartNames("words.dic", 0), std::vector<std::string>{});
}

TEST(Counted, OneIsSingularAndEveryOtherCountPlural) {
  EXPECT_EQ(Counted(0, "entry", "entries"), "0 entries");
  EXPECT_EQ(Counted(1, "entry", "entries"), "1 entry");
  EXPECT_EQ(Counted(2, "block is", "blocks are"), "2 blocks are");
}

}  // namespace
}  // namespace quildo::tool
