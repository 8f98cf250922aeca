// quildo-tool lookup of a word that no headword begins with, run as a
// program: the base form's list, the line that names it, and its "via".

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "os/cp932.h"
#include "search/english_stemmer.h"
#include "support/dict_image.h"
#include "support/english_data.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using nlohmann::json;
using test::RunTool;
using test::ToolRun;

class BaseFormLookup : public ::testing::Test {
 protected:
  BaseFormLookup() : hunspell_("QUILDO_HUNSPELL_DIR", dir_.path()), wordnet_("QUILDO_WORDNET_DIR", dir_.path()) {
    test::WriteEnglishData(dir_.path());
    std::vector<test::WordEntry> entries;
    for (const auto& [word, translation] : std::vector<std::pair<std::string, std::string>>{
             {"go", "to move"},
             {"run", "to move fast"},
             {"study", "to learn"},
             {"高い", "たかい high"},
             {"食べる", "たべる to eat"},
         }) {
      entries.push_back({os::Cp932FromUtf8(word).value(), os::Cp932FromUtf8(translation).value(), ""});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
    test::DictImage image(0x0100, 256, 32);
    image.AddIndexEntry(0, entries.front().word);
    image.SetBlock(0, test::PackEntries(entries));
    image.WriteTo(Dict());
  }
  std::string Dict() const { return dir_.File("words.dic"); }

 private:
  test::TempDir dir_;
  test::ScopedVariable hunspell_;
  test::ScopedVariable wordnet_;
};

struct LookupCase {
  std::string Word;
  std::string Err;
  std::string Out;
  bool NeedsStems = false;
};

TEST_F(BaseFormLookup, ListsTheBaseFormOfAWordNothingBeginsWith) {
  const LookupCase cases[] = {
      {"running", "running → run\n", "*run to move fast\n", true},
      {"went", "went → go\n", "*go to move\n"},
      {"taberu", "taberu → 食べる\n", "*食べる たべる to eat\n"},
      {"食べました", "食べました → 食べる\n", "*食べる たべる to eat\n"},
      {"高かった", "高かった → 高い\n", "*高い たかい high\n"},
      // A hit is listed as it stands, and so is a term with no base form.
      {"ru", "", " run to move fast\n"},
      {"xyzzy", "", " 高い たかい high\n"},
  };
  for (const LookupCase& c : cases) {
    if (c.NeedsStems && !search::StemmerBuiltIn()) continue;
    const ToolRun r = RunTool({"lookup", "-n", "1", c.Word, Dict()});
    EXPECT_EQ(r.exitCode, 0) << c.Word;
    EXPECT_EQ(r.err, c.Err) << c.Word;
    EXPECT_EQ(r.out, c.Out) << c.Word;
  }
}

TEST_F(BaseFormLookup, JsonEntriesNameTheFormLookedUp) {
  const ToolRun r = RunTool({"lookup", "--json", "-n", "2", "went", Dict()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json document = json::parse(r.out, nullptr, false);
  ASSERT_TRUE(document.is_array()) << r.out;
  ASSERT_EQ(document.size(), 2u);
  EXPECT_EQ(document[0]["headword"], "go");
  EXPECT_EQ(document[0]["exact"], true);
  EXPECT_EQ(document[1]["headword"], "run");
  for (const json& entry : document) EXPECT_EQ(entry["via"], "go");

  const ToolRun hit = RunTool({"lookup", "--json", "-n", "1", "go", Dict()});
  ASSERT_EQ(hit.exitCode, 0) << hit.err;
  EXPECT_FALSE(json::parse(hit.out)[0].contains("via")) << hit.out;
}

TEST_F(BaseFormLookup, ExactListsOnlyTheBaseForm) {
  const ToolRun r = RunTool({"lookup", "--exact", "went", Dict()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "went → go\n");
  EXPECT_EQ(r.out, "*go to move\n");
}

}  // namespace
}  // namespace quildo
