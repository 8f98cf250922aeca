#include "serve/command_words.h"

#include <gtest/gtest.h>

namespace quildo::serve {
namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandWords, AtomsAndQuotedStrings) {
  struct Case {
    std::string Line;
    Words Expected;
  };
  const Case cases[] = {
      {"DEFINE * bank", {"DEFINE", "*", "bank"}},
      {"  define\t*  \"new york\" ", {"define", "*", "new york"}},
      {"match * . 'it''s'", {"match", "*", ".", "its"}},
      {R"(define * "say \"hi\"")", {"define", "*", "say \"hi\""}},
      {R"(define * new\ york)", {"define", "*", "new york"}},
      {R"(define * new" "york)", {"define", "*", "new york"}},
      {"define * \"\"", {"define", "*", ""}},
      // A regular expression's backslashes, as dict sends them, stay.
      {R"(match * regexp "b\(an\)k\\")", {"match", "*", "regexp", R"(b\(an\)k\)"}},
      {"client \"dict 1.13.0/rf on Linux 6.1\"", {"client", "dict 1.13.0/rf on Linux 6.1"}},
      {"define * \xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B", {"define", "*", "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::optional<Words> words = SplitCommandWords(c.Line);
    ASSERT_TRUE(words) << c.Line;
    EXPECT_EQ(*words, c.Expected) << c.Line;
  }
}

TEST(SplitCommandWords, RefusesUnclosedStringsAndControls) {
  const std::string lines[] = {"define * \"bank", "define * 'bank", "define * bank\\", std::string("a\x01", 2),
                               "define * \"a\x7F\""};
  for (const std::string& line : lines) {
    EXPECT_FALSE(SplitCommandWords(line)) << line;
  }
}

}  // namespace
}  // namespace quildo::serve
