// The comparisons behind MATCH and the check of AUTH, apart from any
// dictionary.

#include "serve/match_rules.h"

#include <sys/stat.h>

#include <chrono>

#include <gtest/gtest.h>

#include "serve/secrets.h"
#include "support/temp_dir.h"

namespace quildo::test {
namespace {

using serve::HeadwordPattern;

TEST(Soundex, FollowsKnuthsRules) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Robert", "R163"},   {"Rupert", "R163"},  {"Rubin", "R150"},
      {"Ashcraft", "A261"},  // h does not part s and c
      {"Tymczak", "T522"},  {"Pfister", "P236"}, {"Honeyman", "H555"},
      {"Lee", "L000"},      {"o'hara", "O600"},  {"", ""},
      {"42", ""},
  };
  for (const auto& [word, code] : cases) EXPECT_EQ(serve::Soundex(word), code) << word;
}

TEST(HeadwordWords, SplitsAtBlanksAndMarksNeverInsideACharacter) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(serve::HeadwordWords("hot dog"), (V{"hot", "dog"}));
  EXPECT_EQ(serve::HeadwordWords("  a, b;c/d (e) "), (V{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(serve::HeadwordWords(""), V{});
  // \x83\x5c (ソ) ends in the byte of "\", and \x82\x28 is no character but
  // must not be cut at its "(" either.
  EXPECT_EQ(serve::HeadwordWords("\x83\x5c \x82\x28x"), (V{"\x83\x5c", "\x82\x28x"}));
}

TEST(CountedPrefix, ReadsSkipCountAndWord) {
  const auto parsed = serve::ParseCountedPrefix("2#10#ab#c");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Skip, 2u);
  EXPECT_EQ(parsed->Count, 10u);
  EXPECT_EQ(parsed->Word, "ab#c");
  for (std::string_view bad : {"ab", "1#ab", "#1#ab", "1##ab", "-1#1#ab", "1#x#ab"}) {
    EXPECT_FALSE(serve::ParseCountedPrefix(bad)) << bad;
  }
}

TEST(HeadwordPattern, ReadsPosixSyntax) {
  struct Case {
    std::string_view Pattern;
    HeadwordPattern::Syntax Syntax;
    std::string_view Word;
    bool Matches;
  };
  constexpr auto kE = HeadwordPattern::Syntax::Extended;
  constexpr auto kB = HeadwordPattern::Syntax::Basic;
  const Case cases[] = {
      {"^a(b|c)+$", kE, "abcb", true},
      {"^a(b|c)+$", kB, "abcb", false},
      {"^a(b|c)+$", kB, "a(b|c)+", true},
      {"^a\\(b\\|c\\)*$", kB, "abcb", true},
      {"^ab\\{2\\}$", kB, "abb", true},
      {"^ab{2}$", kB, "ab{2}", true},
      {"*a", kB, "*a", true},      // a leading * is itself
      {"[\\]x", kE, "\\x", true},  // no escapes in brackets
      {"[]a]", kE, "]", true},
      {"[^]a]", kE, "]", false},
      {"[[:digit:]]", kE, "x1", true},
      {"BANK", kE, "bank", true},  // case is not told apart
      {"^.$", kE, "漢", true},     // a character, not a byte
  };
  for (const Case& c : cases) {
    const auto pattern = HeadwordPattern::Compile(c.Pattern, c.Syntax);
    ASSERT_TRUE(pattern) << c.Pattern;
    EXPECT_EQ(pattern->Matches(c.Word), c.Matches) << c.Pattern << " " << c.Word;
  }
  EXPECT_FALSE(HeadwordPattern::Compile("(a", kE));
  EXPECT_FALSE(HeadwordPattern::Compile("[a", kE));
  EXPECT_FALSE(HeadwordPattern::Compile("a\\(", kB));
}

TEST(HeadwordPattern, GivesUpOnAPatternThatWouldRunForAges) {
  const auto pattern = HeadwordPattern::Compile("^(a+)+$", HeadwordPattern::Syntax::Extended);
  ASSERT_TRUE(pattern);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pattern->Matches(std::string(200, 'a') + "b"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(Secrets, DigestIsTheMd5OfMessageIdAndSecret) {
  EXPECT_EQ(serve::AuthDigest("<1.2@quildo>", "s3cret"), "28660982b485d238e00f13bb6e016e8b");
  serve::Secrets secrets{{"ann", "s3cret"}};
  const serve::Authenticator check = serve::SecretsAuthenticator(secrets);
  EXPECT_TRUE(check("ann", serve::AuthDigest("<1.2@quildo>", "s3cret"), "<1.2@quildo>"));
  EXPECT_FALSE(check("ann", serve::AuthDigest("<1.3@quildo>", "s3cret"), "<1.2@quildo>"));
  EXPECT_FALSE(check("bob", serve::AuthDigest("<1.2@quildo>", "s3cret"), "<1.2@quildo>"));
  EXPECT_FALSE(check("ann", "", "<1.2@quildo>"));
}

TEST(Secrets, ReadsOnlyAFileItsOwnerAloneMayRead) {
  TempDir dir;
  const std::string path = dir.File("secrets");
  WriteBytes(path, "# users\nann  s3cret \n\nbob\tother secret\n");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  serve::Secrets secrets;
  EXPECT_EQ(serve::ReadSecrets(path, secrets), "");
  EXPECT_EQ(secrets, (serve::Secrets{{"ann", "s3cret"}, {"bob", "other secret"}}));

  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  EXPECT_EQ(serve::ReadSecrets(path, secrets),
            path + ": others may read it (mode 0640); make it readable by its owner only (chmod 600)");

  WriteBytes(path, "ann s3cret\nbob\n");
  ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
  const std::string problem = serve::ReadSecrets(path, secrets);
  EXPECT_EQ(problem, path + ":2: not a line \"user secret\"");
  EXPECT_EQ(problem.find("s3cret"), std::string::npos);
  EXPECT_EQ(serve::ReadSecrets(dir.File("missing"), secrets),
            dir.File("missing") + ": cannot open: No such file or directory");
}

}  // namespace
}  // namespace quildo::test
