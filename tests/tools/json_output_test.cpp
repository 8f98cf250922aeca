// quildo-tool lookup, search and show --json, run as a program: one JSON
// document that holds the same lines as the text output, with every byte
// of the dictionary kept.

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

const std::string kNeko = "\x83\x6C\x83\x52";  // ネコ

json Parsed(const ToolRun& r) {
  const json document = json::parse(r.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << r.out;
  return document;
}

class JsonOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    DictImage image(0x0100, 256, 32);
    image.AddIndexEntry(0, "cat");
    image.SetBlock(0, PackEntries({{"cat", kNeko, ""},
                                   {"catalog", "list", "a catalog of books"},
                                   {"odd",
                                    "a\xFF"
                                    "b\x1B\r",
                                    ""}}));
    image.WriteTo(dict());
  }
  std::string dict() const { return dir_.File("small.dic"); }
  std::string file(const char* name) const { return dir_.File(name); }

 private:
  test::TempDir dir_;
};

TEST_F(JsonOutput, LookupListsEachLineWithItsDictionaryAndSlot) {
  const ToolRun r = RunTool({"lookup", "--json", "-n", "3", "cat", dict(), "!" + dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Parsed(r), json::parse(R"([
    {"headword": "cat", "translation": "ネコ", "exact": true, "dictionary": ")" +
                                   dict() + R"(", "slot": 1},
    {"headword": "cat", "translation": "ネコ", "exact": true, "dictionary": ")" +
                                   dict() + R"(", "slot": 2},
    {"headword": "catalog", "translation": "list", "exact": false, "dictionary": ")" +
                                   dict() + R"(", "slot": 1}
  ])"));
  const ToolRun none = RunTool({"lookup", "--json", "zzz", dict()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(Parsed(none), json::array());
}

TEST_F(JsonOutput, SearchListsTheLastDictionarysHitsFirst) {
  DictImage other(0x0100, 256, 32);
  other.AddIndexEntry(0, "kitten");
  other.SetBlock(0, PackEntries({{"kitten", "\x8E\x71" + kNeko, ""}}));  // 子ネコ
  other.WriteTo(file("other.dic"));
  const ToolRun r = RunTool({"search", "--json", "ネコ", dict(), file("other.dic")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Parsed(r), json::parse(R"([
    {"headword": "kitten", "translation": "子ネコ", "dictionary": ")" +
                                   file("other.dic") + R"(", "slot": 2},
    {"headword": "cat", "translation": "ネコ", "dictionary": ")" +
                                   dict() + R"(", "slot": 1}
  ])"));
  EXPECT_EQ(Parsed(RunTool({"search", "--json", "ゾウ", dict()})), json::array());
}

TEST_F(JsonOutput, ShowGivesOneObjectOrNull) {
  const ToolRun r = RunTool({"show", "--json", "catalog", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Parsed(r), json::parse(R"({"headword": "catalog", "translation": "list",
    "example": "a catalog of books", "exact": true, "dictionary": ")" +
                                   dict() + R"(", "slot": 1})"));
  const ToolRun none = RunTool({"show", "--json", "zzz", dict()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(Parsed(none), nullptr);
  EXPECT_NE(none.err.find("no entry"), std::string::npos) << none.err;
}

// A byte that is no CP932 character reads \xNN, as on the terminal, and the
// member with "_bytes" holds every byte of the text; so does a file name
// that is not UTF-8.
TEST_F(JsonOutput, BytesThatCannotBeDecodedAreKeptInHexadecimal) {
  const std::string name = file("\xFE.dic");
  test::WriteBytes(name, test::ReadBytes(dict()));
  const json shown = Parsed(RunTool({"show", "--json", "odd", name}));
  EXPECT_EQ(shown["translation"], "a\\xFFb\x1B\r");
  EXPECT_EQ(shown["translation_bytes"], "61ff621b0d");
  EXPECT_FALSE(shown.contains("headword_bytes"));
  EXPECT_EQ(shown["dictionary"], file("\\xFE.dic"));
  std::string hex;
  for (const unsigned char c : name) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  EXPECT_EQ(shown["dictionary_bytes"], hex);
  const json listed = Parsed(RunTool({"lookup", "--json", "-n", "1", "odd", dict()}));
  EXPECT_EQ(listed[0]["translation_bytes"], "61ff621b0d");
}

// The list text holds whole lines up to 4096 bytes; so does the document.
TEST_F(JsonOutput, LookupHoldsTheLinesOfTheListTextOnly) {
  std::vector<test::WordEntry> entries;
  for (char c = 'a'; c < 'a' + 20; ++c) entries.push_back({std::string(1, c), std::string(250, c), ""});
  DictImage image(0x0100, 8192, 32);
  image.AddIndexEntry(0, "a");
  image.SetBlock(0, PackEntries(entries));
  image.WriteTo(file("long.dic"));
  const ToolRun text = RunTool({"lookup", "-n", "20", "a", file("long.dic")});
  const ToolRun document = RunTool({"lookup", "--json", "-n", "20", "a", file("long.dic")});
  const auto lines = static_cast<std::size_t>(std::count(text.out.begin(), text.out.end(), '\n'));
  EXPECT_EQ(lines, 16u);  // 16 lines of 255 bytes
  EXPECT_EQ(Parsed(document).size(), lines);
}

// A term found in more entries than the translation text holds: the
// document holds the lines of the text, the last dictionary's first, and
// ends where the text does.
TEST_F(JsonOutput, SearchHoldsTheLinesOfTheTranslationTextOnly) {
  const std::vector<std::string> files = {file("one.dic"), file("two.dic")};
  for (const std::string& name : files) {
    std::string tsv;
    for (int n = 0; n < 1500; ++n)
      tsv += "w" + std::to_string(10000 + n) + "\tterm " + name.substr(name.size() - 7) + "\n";
    ASSERT_EQ(RunTool({"import", "--block-size", "256", name, "-"}, tsv).exitCode, 0);
  }
  const ToolRun text = RunTool({"search", "term", files[0], files[1]});
  const ToolRun document = RunTool({"search", "--json", "term", files[0], files[1]});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  ASSERT_EQ(document.exitCode, 0) << document.err;
  const json hits = Parsed(document);
  std::string lines;
  for (const json& hit : hits)
    lines += hit["headword"].get<std::string>() + " " + hit["translation"].get<std::string>() + "\n";
  EXPECT_EQ(lines, text.out);  // the terminal's line ends
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front()["slot"], 2);
  EXPECT_EQ(hits.front()["headword"], "w11499");
  EXPECT_EQ(hits.back()["slot"], 1);
  EXPECT_GT(text.out.size() + hits.size(), 40960u - 30);  // with CR LF
}

TEST_F(JsonOutput, OnlyLookupSearchAndShowTakeIt) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"dump", "--json", dict()}, {"check", "--json", dict()}, {"lookup", "--json", "--terms", "-", dict()}}) {
    const ToolRun r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace quildo
