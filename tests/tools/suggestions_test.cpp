// quildo-tool lookup's suggestions, run as a program: the line on standard
// error after a miss and none after a hit, and --suggest with its JSON.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using nlohmann::json;
using test::PackEntries;
using test::RunTool;
using test::ToolRun;
using test::WordEntry;

const std::string kKana = "\x82\xA9\x82\xC8";  // かな

class Suggestions : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(first(), {{"Bank", "the bank", ""}, {"bonk", "hit", ""}, {"bunk", "bed", ""}, {"zoo", "park", ""}});
    Write(second(), {{"bank", "ginkou", ""}, {"dictionary", "jisho", ""}, {kKana, "kana", ""}});
  }
  std::string first() const { return dir_.File("first.dic"); }
  std::string second() const { return dir_.File("second.dic"); }

 private:
  // One block holding entries, which must be in byte order.
  void Write(const std::string& path, const std::vector<WordEntry>& entries) const {
    test::DictImage image(0x0100, 256, 32);
    image.AddIndexEntry(0, entries.front().word);
    image.SetBlock(0, PackEntries(entries));
    image.WriteTo(path);
  }

  test::TempDir dir_;
};

TEST_F(Suggestions, AMissListsAsBeforeAndNamesTheNearHeadwordsOnStandardErrorAHitNone) {
  struct Case {
    std::string word;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {"bsnk", 0, " bunk bed\n dictionary jisho\n zoo park\n \xE3\x81\x8B\xE3\x81\xAA kana\n",
       "did you mean: Bank, bonk, bunk\n"},
      {"dictionnary", 0, " zoo park\n \xE3\x81\x8B\xE3\x81\xAA kana\n", "did you mean: dictionary\n"},
      {"zooo", 0, " \xE3\x81\x8B\xE3\x81\xAA kana\n", "did you mean: zoo\n"},
      // なか: past the last headword, so nothing is listed; the two
      // characters swapped, named in UTF-8.
      {"\xE3\x81\xAA\xE3\x81\x8B", 1, "", "did you mean: \xE3\x81\x8B\xE3\x81\xAA\n"},
      // A hit, folded too, names none.
      {"bank", 0, "*bank ginkou\n bonk hit\n bunk bed\n dictionary jisho\n", ""},
      {"BAN", 0, " Bank the bank\n bank ginkou\n bonk hit\n bunk bed\n", ""},
      {"bo", 0, " bonk hit\n bunk bed\n dictionary jisho\n zoo park\n", ""},
      // Nothing near: no line.
      {"quartz", 0, " zoo park\n \xE3\x81\x8B\xE3\x81\xAA kana\n", ""},
  };
  for (const Case& c : cases) {
    // The lists are those of the byte order, which this table was written in.
    const ToolRun r = RunTool({"lookup", "--no-fold", "-n", "4", c.word, first(), second()});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.word;
    EXPECT_EQ(r.out, c.out) << c.word;
    EXPECT_EQ(r.err, c.err) << c.word;
  }
}

TEST_F(Suggestions, SuggestListsOnlyTheNearHeadwordsNearestFirst) {
  const ToolRun r = RunTool({"lookup", "--suggest", "bsnk", first(), second()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " Bank the bank\n bonk hit\n bunk bed\n");
  EXPECT_EQ(r.err, "");
  const ToolRun none = RunTool({"lookup", "--suggest", "quartz", first(), second()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
}

TEST_F(Suggestions, SuggestJsonGivesLookupsObjectsWithTheirDistance) {
  const ToolRun r = RunTool({"lookup", "--suggest", "--json", "bnak", first(), second()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(json::parse(r.out, nullptr, false), json::parse(R"([
    {"headword": "Bank", "translation": "the bank", "exact": false, "dictionary": ")" +
                                                            first() +
                                                            R"(", "slot": 1, "distance": 1},
    {"headword": "bonk", "translation": "hit", "exact": false, "dictionary": ")" +
                                                            first() +
                                                            R"(", "slot": 1, "distance": 2},
    {"headword": "bunk", "translation": "bed", "exact": false, "dictionary": ")" +
                                                            first() +
                                                            R"(", "slot": 1, "distance": 2}
  ])"));
}

TEST_F(Suggestions, SuggestTakesNoTermsNorExact) {
  for (const std::string option : {"--exact", "--terms=-"}) {
    const ToolRun r = RunTool({"lookup", "--suggest", option, "bsnk", first()});
    EXPECT_EQ(r.exitCode, 2) << option;
    EXPECT_NE(r.err.find("--suggest does not go with"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace quildo
