// quildo-tool lookup --match, run as a program: which headwords each kind
// of pattern takes, on whole CP932 characters (ソ and 表 end in the byte of
// '\'), folded or not, in the merged order, with the count on standard
// error and the pattern's faults refused.

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using nlohmann::json;
using test::RunTool;
using test::ToolRun;

class PatternLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    Import("main.dic",
           "apple\tringo\nBank\tginkou\nbanana\tbanana-fruit\na*b\tstar\naxb\tcross\ncat\tneko\n"
           "ソース\tsource\n表示\tdisplay\nカナ\tkana\nﾊﾞﾅﾅ\thalf-width banana\n");
    Import("second.dic", "bank\tshore\nソ\tso\n");
  }

  // lookup --match with the arguments, then both dictionaries.
  ToolRun Match(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"lookup", "--match"});
    arguments.push_back(dir_.File("main.dic"));
    arguments.push_back(dir_.File("second.dic"));
    return RunTool(arguments);
  }
  std::string File(const char* name) const { return dir_.File(name); }

  void Import(const char* name, const std::string& tsv) const {
    const std::string source = dir_.File(std::string(name) + ".tsv");
    std::ofstream(source) << tsv;
    const ToolRun r = RunTool({"import", dir_.File(name), source});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

 private:
  test::TempDir dir_;
};

TEST_F(PatternLookup, EachKindTakesWhatItsPatternSays) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      // Folded by default: case and kana kind go; byte order across the
      // dictionaries, as lookup lists.
      {{"glob", "b*"}, " Bank ginkou\n banana banana-fruit\n bank shore\n"},
      {{"glob", "--no-fold", "b*"}, " banana banana-fruit\n bank shore\n"},
      {{"glob", "BANANA"}, " banana banana-fruit\n"},
      {{"glob", "ばなな"}, " ﾊﾞﾅﾅ half-width banana\n"},
      {{"glob", "cat"}, "*cat neko\n"},
      {{"glob", "?at"}, " cat neko\n"},
      {{"glob", "a*b"}, "*a*b star\n axb cross\n"},
      {{"glob", "a\\*b"}, " a*b star\n"},
      // A double-byte character is one "?", and a trail byte that is '\'
      // escapes nothing.
      {{"glob", "??"}, " カナ kana\n 表示 display\n"},
      {{"glob", "?ース"}, " ソース source\n"},
      {{"glob", "表*"}, " 表示 display\n"},
      {{"glob", "ソ*"}, " ソ so\n ソース source\n"},
      {{"glob", "*示"}, " 表示 display\n"},
      {{"regex", "^b"}, " Bank ginkou\n banana banana-fruit\n bank shore\n"},
      {{"regex", "--no-fold", "^b"}, " banana banana-fruit\n bank shore\n"},
      {{"regex", "^.{2}$"}, " カナ kana\n 表示 display\n"},
      {{"regex", "ソ"}, "*ソ so\n ソース source\n"},
      {{"regex", "an+a$"}, " banana banana-fruit\n"},
      {{"suffix", "NA"}, " banana banana-fruit\n"},
      {{"suffix", "ース"}, " ソース source\n"},
      {{"substring", "ナ"}, " カナ kana\n ﾊﾞﾅﾅ half-width banana\n"},
      {{"substring", "--no-fold", "ナ"}, " カナ kana\n"},
      {{"substring", "示"}, " 表示 display\n"},
      {{"substring", "an"}, " Bank ginkou\n banana banana-fruit\n bank shore\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = Match(c.arguments);
    EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(c.arguments) << r.err;
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.arguments);
  }
}

// The byte of '\' ends ソ and 表, and ー's second byte is that of '[';
// neither is a character of its own there.
TEST_F(PatternLookup, NoMatchStartsInsideADoubleByteCharacter) {
  const std::vector<std::vector<std::string>> cases = {
      {"substring", "\\"}, {"substring", "["}, {"suffix", "\\"}, {"glob", "*\\\\"},
      {"glob", "*[*"},     {"regex", "\\\\"},  {"regex", "\\["},
  };
  for (const auto& c : cases) {
    const ToolRun r = Match(c);
    EXPECT_EQ(r.exitCode, 1) << testing::PrintToString(c) << r.out;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(PatternLookup, CountsTheMatchesOnStandardError) {
  ToolRun r = Match({"glob", "b*"});
  EXPECT_EQ(r.err, "quildo-tool: 3 matches\n");
  r = Match({"glob", "cat"});
  EXPECT_EQ(r.err, "quildo-tool: 1 match\n");
  r = Match({"glob", "--limit", "1", "b*"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, " Bank ginkou\n");
  EXPECT_EQ(r.err, "quildo-tool: 3 matches, 2 not listed (--limit)\n");
  r = Match({"suffix", "zzz"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quildo-tool: 0 matches\n");
}

TEST_F(PatternLookup, RefusesABadRegularExpressionWithPcreWords) {
  const ToolRun r = Match({"regex", "ba(na"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quildo-tool: bad pattern: missing closing parenthesis at offset 5\n");
}

TEST_F(PatternLookup, JsonHoldsLookupsObjects) {
  const ToolRun r = Match({"substring", "--json", "ソ"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out), json::parse(R"([
    {"headword": "ソ", "translation": "so", "exact": true, "dictionary": ")" +
                                            File("second.dic") + R"(", "slot": 2},
    {"headword": "ソース", "translation": "source", "exact": false, "dictionary": ")" +
                                            File("main.dic") + R"(", "slot": 1}
  ])"));
  EXPECT_EQ(r.err, "quildo-tool: 2 matches\n");
}

// Scripts look up words that hold '*' and '?' as they are.
TEST_F(PatternLookup, PlainLookupStaysAPrefixLookUp) {
  const ToolRun r = RunTool({"lookup", "-n", "2", "a*", File("main.dic")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " a*b star\n apple ringo\n");
}

TEST_F(PatternLookup, RefusesOptionsThatDoNotGoTogether) {
  const std::string dict = File("main.dic");
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{"lookup", "--match", "wild", "a", dict}, "--match takes glob, regex, suffix or substring, not \"wild\""},
      {{"lookup", "--limit", "3", "a", dict}, "--limit goes with --match only"},
      {{"lookup", "--match", "glob", "--fold", "--no-fold", "a", dict}, "--fold and --no-fold do not go together"},
      {{"lookup", "--match", "glob", "--limit", "x", "a", dict}, "--limit needs a number of matches, not \"x\""},
      {{"lookup", "--match", "glob", "--exact", "a", dict}, "--match does not go with --exact"},
      {{"lookup", "-n", "3", "--match", "glob", "a", dict}, "-n does not go with --match"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(c.arguments);
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
  }
}

// Large enough to be cut into parts that are read on threads of their own.
TEST_F(PatternLookup, APatternThatTakesEveryEntryListsEachOnceInOrder) {
  std::string big;
  std::string small;
  std::string expected;
  for (int n = 0; n < 6000; ++n) {
    const std::string word = "w" + std::to_string(100000 + n);
    const std::string number = std::to_string(n);
    big += word + "\tbig" + number + "\n";
    small += word + "\tsmall" + number + "\n";
    // Equal headwords come in the order of the slots.
    expected += " " + word + " small" + number + "\n " + word + " big" + number + "\n";
  }
  Import("big.dic", big);
  const std::string source = File("small.tsv");
  std::ofstream(source) << small;
  const ToolRun imported = RunTool({"import", "--block-size", "64", File("small.dic"), source});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const ToolRun r = RunTool({"lookup", "--match", "glob", "w*", File("small.dic"), File("big.dic")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "quildo-tool: 12000 matches\n");
}

// A damaged block's entries end at the damage; the scan goes on with the
// next block.
TEST_F(PatternLookup, ReadsPastADamagedBlock) {
  std::string tsv;
  for (int n = 0; n < 40; ++n) tsv += "w" + std::to_string(100 + n) + "\tt\n";
  const std::string source = File("sound.tsv");
  std::ofstream(source) << tsv;
  ASSERT_EQ(RunTool({"import", "--block-size", "64", File("sound.dic"), source}).exitCode, 0);
  test::WriteBlockDamagedCopy(File("sound.dic"), File("damaged.dic"));
  const ToolRun r = RunTool({"lookup", "--match", "glob", "*", File("damaged.dic")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto lines = static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
  EXPECT_GT(lines, 20u);
  EXPECT_LT(lines, 40u);
  EXPECT_EQ(r.err, "quildo-tool: " + std::to_string(lines) + " matches\n");
}

}  // namespace
}  // namespace quildo
