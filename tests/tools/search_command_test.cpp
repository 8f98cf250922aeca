// quildo-tool search run as a program: where a term counts, the note on
// the hits its list had no room for, --all and --word.

#include <algorithm>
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
using test::DictImage;
using test::PackEntries;
using test::RunTool;
using test::ToolRun;

// CP932 bytes of the Japanese texts.
const std::string kAjia = "\x83\x41\x83\x57\x83\x41";             // アジア: ア is 83 41, "A" its trail
const std::string kSokkusu = "\x83\x5C\x83\x62\x83\x4E\x83\x58";  // ソックス: ソ is 83 5C, "\" its trail
const std::string kNeko = "\x83\x6C\x83\x52";                     // ネコ

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class SearchCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    DictImage image(0x0100, 256, 32);
    image.AddIndexEntry(0, "a");
    image.SetBlock(0, PackEntries({{"asia", kAjia, ""},
                                   {"cat1", "a cat", ""},
                                   {"cat2", "concat", ""},
                                   {"cat3", kNeko + "cat", ""},
                                   {"cat4", "cats", ""},
                                   {"continent", "Asia", ""},
                                   {"socks", kSokkusu, ""}}));
    image.WriteTo(dict());
  }
  std::string dict() const { return dir_.File("small.dic"); }
  std::string file(const char* name) const { return dir_.File(name); }

  // Two dictionaries of 1500 hits each, more than the list holds.
  std::vector<std::string> Frequent() const {
    const std::vector<std::string> files = {file("one.dic"), file("two.dic")};
    for (std::size_t d = 0; d < files.size(); ++d) {
      std::string tsv;
      for (int n = 0; n < 1500; ++n) tsv += "w" + std::to_string(10000 + n) + "\tterm " + std::to_string(d + 1) + "\n";
      EXPECT_EQ(RunTool({"import", "--block-size", "256", files[d], "-"}, tsv).exitCode, 0);
    }
    return files;
  }

 private:
  test::TempDir dir_;
};

TEST_F(SearchCommand, ATermCountsOnlyWhereACharacterStarts) {
  const ToolRun a = RunTool({"search", "A", dict()});
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(a.out, "continent Asia\n");  // not アジア
  const ToolRun backslash = RunTool({"search", "\\", dict()});
  EXPECT_EQ(backslash.exitCode, 1) << backslash.err;  // not ソックス
  EXPECT_EQ(backslash.out, "");
  EXPECT_EQ(RunTool({"search", "ア", dict()}).out, "asia アジア\n");
}

TEST_F(SearchCommand, WordTakesOnlyHitsThatStandAsWholeWords) {
  const ToolRun r = RunTool({"search", "--word", "cat", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "cat3 ネコcat\ncat1 a cat\n");  // a trail byte beside it is no letter
  EXPECT_EQ(Lines(RunTool({"search", "cat", dict()}).out), 4u);
  EXPECT_EQ(RunTool({"search", "--word", "ジ", dict()}).out, "asia アジア\n");
  EXPECT_EQ(RunTool({"search", "--word", "con", dict()}).exitCode, 1);
}

// The list ends where the window's text would, and standard error says how
// many hits are not in it; --all lists them all, the last dictionary's
// first, each from its end, as the list does.
TEST_F(SearchCommand, SaysHowManyHitsTheListLeftOutAndAllListsThem) {
  const std::vector<std::string> files = Frequent();
  const ToolRun shown = RunTool({"search", "term", files[0], files[1]});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const std::size_t lines = Lines(shown.out);
  ASSERT_LT(lines, 3000u);
  EXPECT_EQ(shown.err, std::to_string(3000 - lines) + " more hits not shown; search --all lists them\n");

  const ToolRun all = RunTool({"search", "--all", "term", files[0], files[1]});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(Lines(all.out), 3000u);
  EXPECT_EQ(all.out.substr(0, shown.out.size()), shown.out);
  EXPECT_EQ(all.out.substr(all.out.size() - 14), "w10000 term 1\n");

  const ToolRun document = RunTool({"search", "--json", "term", files[0], files[1]});
  ASSERT_EQ(document.exitCode, 0) << document.err;
  EXPECT_EQ(document.err, shown.err);
  EXPECT_EQ(json::parse(document.out).size(), lines);
  const ToolRun allDocument = RunTool({"search", "--json", "--all", "term", files[0], files[1]});
  ASSERT_EQ(allDocument.exitCode, 0) << allDocument.err;
  EXPECT_EQ(allDocument.err, "");
  const json hits = json::parse(allDocument.out);
  ASSERT_EQ(hits.size(), 3000u);
  EXPECT_EQ(hits.front()["headword"], "w11499");
  EXPECT_EQ(hits.front()["slot"], 2);
  EXPECT_EQ(hits.back()["headword"], "w10000");
  EXPECT_EQ(hits.back()["slot"], 1);
}

// Printed object by object, the document is laid out as the whole one is.
TEST_F(SearchCommand, AllPrintsTheSameDocumentWhereNothingIsLeftOut) {
  for (const char* term : {"cat", "zzz"}) {
    const ToolRun whole = RunTool({"search", "--json", term, dict()});
    const ToolRun all = RunTool({"search", "--json", "--all", term, dict()});
    EXPECT_EQ(all.out, whole.out) << term;
    EXPECT_EQ(all.exitCode, whole.exitCode) << term;
    EXPECT_EQ(all.err, "") << term;
  }
}

TEST_F(SearchCommand, OnlySearchTakesAllAndWord) {
  for (const char* option : {"--all", "--word"}) {
    const ToolRun r = RunTool({"lookup", option, "cat", dict()});
    EXPECT_EQ(r.exitCode, 2) << option;
    EXPECT_EQ(r.out, "") << option;
  }
}

}  // namespace
}  // namespace quildo
