// quildo-tool run as a program on small dictionary files: its output bytes
// and exit codes.

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::DictImage;
using test::PackEntries;

// CP932 bytes of the Japanese texts in the fixture.
const std::string kNeko = "\x83\x6C\x83\x52";            // ネコ
const std::string kMokuroku = "\x96\xDA\x98\x5E";        // 目録
const std::string kUshi = "\x83\x45\x83\x56";            // ウシ
const std::string kInu = "\x83\x43\x83\x6B";             // イヌ
const std::string kKoneko = "\x8E\x71\x83\x6C\x83\x52";  // 子ネコ
const std::string kNekoKana = "\x82\xCB\x82\xB1";        // ねこ

using Outcome = test::ToolRun;
using test::RunTool;

// True for text whose first line break is also its last byte. The test for empty text must come
// first, since back() needs a character.
bool IsOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

// Two blocks, in index order 1 then 0:
// cat ネコ, catalog 目録 (with an example), cattle ウシ | dog イヌ, kitten 子ネコ, ねこ cat.
class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DictImage image(0x0100, 256, 32);
    image.AddIndexEntry(1, "cat");
    image.AddIndexEntry(0, "dog");
    image.SetBlock(
        1, PackEntries({{"cat", kNeko, ""}, {"catalog", kMokuroku, "a catalog of books"}, {"cattle", kUshi, ""}}));
    image.SetBlock(0, PackEntries({{"dog", kInu, ""}, {"kitten", kKoneko, ""}, {kNekoKana, "cat", ""}}));
    image.WriteTo(dict());
  }
  std::string dict() const { return dir_.File("small.dic"); }
  std::string file(const char* name) const { return dir_.File(name); }

 private:
  // googletest builds a new fixture object for each test, so the dictionary and the files a test
  // adds go into that test's own TempDir.
  test::TempDir dir_;
};

// The list runs on from block 1 into block 0 and stops after five of the six entries, so ねこ is
// left out. The first column holds the mark or a space.
TEST_F(ToolTest, LookupMarksTheExactMatchAndListsFiveByDefault) {
  const Outcome r = RunTool({"lookup", "cat", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "*cat ネコ\n catalog 目録\n cattle ウシ\n dog イヌ\n kitten 子ネコ\n");
  EXPECT_EQ(r.err, "");
}

// "cb" sorts after cattle, as "b" follows "a" in the second place, and before dog. Block 1 has
// nothing left to list, so the list starts in the next block.
TEST_F(ToolTest, LookupOfAWordThatIsNotThereListsWhatFollowsUnmarked) {
  const Outcome r = RunTool({"lookup", "-n", "2", "cb", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " dog イヌ\n kitten 子ネコ\n");
}

TEST_F(ToolTest, LookupCountFromZeroToTwenty) {
  EXPECT_EQ(RunTool({"lookup", "-n", "0", "cat", dict()}).out, "");
  EXPECT_EQ(RunTool({"lookup", "-n", "1", "cat", dict()}).out, "*cat ネコ\n");
  // Twenty is more than the six entries there are: the list ends with the dictionary, without an
  // error.
  EXPECT_EQ(RunTool({"lookup", "-n", "20", "cat", dict()}).out,
            "*cat ネコ\n catalog 目録\n cattle ウシ\n dog イヌ\n kitten 子ネコ\n ねこ cat\n");
  // One above the limit, one below it, no number at all, and a number with something after it.
  // Each must be refused before anything is listed.
  for (const char* bad : {"21", "-1", "x", "3x"}) {
    const Outcome r = RunTool({"lookup", "-n", bad, "cat", dict()});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
    EXPECT_NE(r.err.find("-n"), std::string::npos) << bad;
  }
}

// The option is taken before the command as well as after it.
TEST_F(ToolTest, RawTakesAndPrintsTheExactBytesWithCrLf) {
  const Outcome r = RunTool({"--raw", "lookup", "-n", "2", "cattle", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "*cattle " + kUshi + "\r\n dog " + kInu + "\r\n");
  // These bytes are no valid UTF-8, as 0x82 cannot begin a character, so the look-up works only if
  // --raw passes the word on unconverted.
  const Outcome kana = RunTool({"lookup", "--raw", "-n", "1", kNekoKana, dict()});
  EXPECT_EQ(kana.out, "*" + kNekoKana + " cat\r\n");
}

// The asterisk is what proves the conversion: it appears only if the UTF-8 argument became the
// same bytes as the stored headword.
TEST_F(ToolTest, AJapaneseWordIsConvertedFromUtf8) {
  const Outcome r = RunTool({"lookup", "-n", "1", "ねこ", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "*ねこ cat\n");
}

TEST_F(ToolTest, BytesThatAreNoCp932CharacterAndControlsPrintEscaped) {
  DictImage image(0x0100, 64, 16);
  image.AddIndexEntry(0, "odd");
  image.SetBlock(0, PackEntries({{"odd",
                                  "a\xFF"
                                  "b\x1B[1m\r",
                                  ""}}));
  image.WriteTo(file("odd.dic"));
  EXPECT_EQ(RunTool({"lookup", "odd", file("odd.dic")}).out, "*odd a\\xFFb\\x1B[1m\\x0D\n");
  EXPECT_EQ(RunTool({"--raw", "lookup", "odd", file("odd.dic")}).out,
            "*odd a\xFF"
            "b\x1B[1m\r\r\n");
}

TEST_F(ToolTest, ShowGivesTheDetailsWithTheExample) {
  const Outcome r = RunTool({"show", "catalog", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "[単語]\ncatalog\n[意味]\n目録\n[例]\na catalog of books\n");
}

TEST_F(ToolTest, ShowWithoutAnExampleLeavesItsLineEmpty) {
  const Outcome r = RunTool({"--raw", "show", "dog", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "\x5B\x92\x50\x8C\xEA\x5D\r\ndog\r\n\x5B\x88\xD3\x96\xA1\x5D\r\n" + kInu + "\r\n\x5B\x97\xE1\x5D\r\n\r\n");
}

// "u" follows "t", so "cau" comes after cattle, and the entry is taken from the next block.
// Nothing marks that the word differs; the reader sees it from the headword shown.
TEST_F(ToolTest, ShowTakesTheFirstEntryThatFollowsTheWord) {
  const Outcome r = RunTool({"show", "cau", dict()});  // past block 1's last headword
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "[単語]\ndog\n[意味]\nイヌ\n[例]\n\n");
}

// ん is 82 F1 in CP932, above the 82 CB that begins ねこ. Exit code 1 stands for a request that found
// nothing, apart from the 2 for bad input.
TEST_F(ToolTest, ShowWithNothingListedSaysSoAndExitsOne) {
  const Outcome r = RunTool({"show", "ん", dict()});  // above every headword
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsOneLine(r.err)) << r.err;
}

// The file's order is cat, then kitten, and the output reverses it.
TEST_F(ToolTest, SearchListsTheNewestHitFirst) {
  const Outcome r = RunTool({"search", "ネコ", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "kitten 子ネコ\ncat ネコ\n");
  // A search reads translations alone: the headwords cat and catalog and the example "a catalog of
  // books" also contain "cat", yet one entry is listed.
  EXPECT_EQ(RunTool({"--raw", "search", "cat", dict()}).out, kNekoKana + " cat\r\n");
  EXPECT_EQ(RunTool({"search", "ゾウ", dict()}).out, "");
}

TEST_F(ToolTest, DumpShowsHeaderIndexAndEntries) {
  DictImage image(0x0100, 64, 16);
  image.AddIndexEntry(0, "a");
  // "ab" shares its first byte with the headword before it, which the dump reports as prefix 1.
  image.SetBlock(0, PackEntries({{"a", "x", ""}, {"ab", "y", "e"}}));
  image.SetEntryCount(2);
  image.WriteTo(file("tiny.dic"));
  const Outcome r = RunTool({"dump", file("tiny.dic")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The number before each entry is its place in the block, and the first is 1. The next follows
  // from the length: 1 + 4 + 3 = 8, so three bytes of an entry are not counted in its length.
  EXPECT_EQ(r.out,
            "version: 0x0100\n"
            "block size: 64\n"
            "index size: 16\n"
            "stored index count: 1\n"
            "block count: 1\n"
            "entry count: 2\n"
            "index: 1 entries\n"
            "  1: block 0, first word \"a\"\n"
            "block 0 (index position 1)\n"
            "  1: prefix 0, length 4, word \"a\", translation \"x\", example no\n"
            "  8: prefix 1, length 9, word \"ab\", translation \"y\", example yes\n");
}

// Damage ends the listing of its own block only, as the place of an entry depends on the length of
// the one before. The dump still counts as a success.
TEST_F(ToolTest, DumpNamesADamagedEntryAndGoesOn) {
  DictImage image(0x0100, 32, 16);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "b");
  // The length 2 is needed: without it the string would end before the zero byte.
  image.SetBlock(0, std::string("\xF0\x00", 2) + "damaged");
  image.SetBlock(1, PackEntries({{"b", "y", ""}}));
  image.WriteTo(file("damaged.dic"));
  const Outcome r = RunTool({"dump", file("damaged.dic")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("block 0 (index position 1)\n  1: damaged entry; the block's entries end here\n"
                       "block 1 (index position 2)\n  1: prefix 0"),
            std::string::npos)
      << r.out;
}

// Three entries in each of the two blocks; 256 is the block size given in SetUp.
TEST_F(ToolTest, CheckPrintsTheSummaryOfASoundFile) {
  const Outcome r = RunTool({"check", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "ok: 6 entries in 2 blocks of 256 bytes\n");
}

TEST_F(ToolTest, CheckPrintsTheFirstFaultWithItsPlace) {
  DictImage image(0x0100, 64, 16);
  image.AddIndexEntry(0, "a");
  image.SetBlock(0, PackEntries({{"a", "x", ""}}) + "junk");
  image.WriteTo(file("junk.dic"));
  const Outcome r = RunTool({"check", file("junk.dic")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "block 0 (index position 1), byte 10: byte 0x6A after the end mark at byte 8; "
            "the rest of the block must be zero\n");
}

TEST(Tool, TheBundledSamplesPassTheCheck) {
  for (const char* name : {"english-japanese.dic", "english-japanese-extra.dic"}) {
    const Outcome r = RunTool({"check", test::SamplesDir() + "/" + name});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.out << r.err;
    // rfind with position 0 can match at the start alone, so this tests how the output begins.
    EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << name << ": " << r.out;
  }
}

// A user who marks a sample editable can add words all over it: each
// addition that splits a block needs room in the index area.
TEST(Tool, TheBundledSamplesTakeAdditions) {
  for (const char* name : {"english-japanese.dic", "english-japanese-extra.dic"}) {
    const test::TempDir dir;
    const std::string copy = dir.File(name);
    test::WriteBytes(copy, test::ReadBytes(test::SamplesDir() + "/" + name));
    for (const char* word : {"banana", "candle", "garden", "kitchen", "mountain", "orange", "quiet", "river", "table",
                             "window", "yellow", "zebra"}) {
      const Outcome r = RunTool({"add", copy, word, "訳語の例", "An example of the word."});
      EXPECT_EQ(r.exitCode, 0) << name << " " << word << ": " << r.out << r.err;
    }
    EXPECT_EQ(RunTool({"check", copy}).exitCode, 0) << name;
  }
}

TEST_F(ToolTest, AFileThatIsNoUsableDictionaryGivesOneLineAndExitTwo) {
  test::WriteBytes(file("short.dic"), std::string(100, '\0'));
  // This file has its whole header, so it gets past the length test and fails on the block size.
  DictImage zero(0x0100, 0, 16);
  zero.WriteTo(file("zero.dic"));
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {
      {file("missing.dic"), "cannot open"},
      {file("short.dic"), "shorter than its header"},
      {file("zero.dic"), "block size 0"},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"lookup", "cat"}, {"search", "cat"}, {"show", "cat"}, {"dump"}, {"check"}};
  for (const Case& c : cases) {
    // Taken by value, since the path is appended: the table must stay unchanged for the next file.
    for (std::vector<std::string> arguments : commands) {
      arguments.push_back(c.path);
      const Outcome r = RunTool(arguments);
      EXPECT_EQ(r.exitCode, 2) << arguments[0] << " " << c.path;
      EXPECT_EQ(r.out, "") << arguments[0] << " " << c.path;
      EXPECT_TRUE(IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find(c.path + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
  }
}

// Nothing writes to the FIFO: a command that opened it as usual would wait
// for a writer for ever.
TEST_F(ToolTest, WhatIsNoRegularFileIsRefusedAtOnce) {
  const std::string fifo = file("pipe.dic");
  // Without the FIFO the commands would meet a missing file and test something else, so the test
  // stops here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<std::vector<std::string>> commands = {
      {"lookup", "cat"}, {"search", "cat"}, {"show", "cat"}, {"dump"}, {"check"}, {"add"}, {"delete"}};
  // /dev/null opens at once and reads as empty, so a tool that looked at length alone would call
  // it too short.
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    for (std::vector<std::string> arguments : commands) {
      // Builds "add PATH cat x" and "delete PATH cat", but "lookup cat PATH" and "dump PATH".
      const bool edit = arguments[0] == "add" || arguments[0] == "delete";
      if (edit) arguments.push_back(path);
      arguments.push_back(edit ? "cat" : path);
      if (arguments[0] == "add") arguments.push_back("x");
      // The time limit turns a command that hangs on the FIFO into a failed test instead of a
      // stuck run.
      const Outcome r = test::RunProgramFile(test::BinDir() + "/quildo-tool", arguments, std::chrono::seconds(5));
      EXPECT_FALSE(r.timedOut) << arguments[0] << " " << path;
      EXPECT_EQ(r.exitCode, 2) << arguments[0] << " " << path;
      EXPECT_TRUE(IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find(path + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    }
  }
}

TEST_F(ToolTest, AWordThatCp932CannotHoldIsRefused) {
  const Outcome r = RunTool({"lookup", "cat\xF0\x9F\x98\x80", dict()});  // U+1F600
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsOneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("U+1F600"), std::string::npos) << r.err;
  EXPECT_EQ(RunTool({"search", "\xFF", dict()}).exitCode, 2);  // not UTF-8
}

// 254 bytes is the longest word taken. It need not be found: the exit code is 0 because other
// entries follow it.
TEST_F(ToolTest, AWordLongerThanTheWindowsFieldIsRefused) {
  EXPECT_EQ(RunTool({"lookup", std::string(254, 'a'), dict()}).exitCode, 0);
  const Outcome r = RunTool({"lookup", std::string(255, 'a'), dict()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("254"), std::string::npos) << r.err;
  // 255 bytes of UTF-8, but 254 in CP932: the limit holds after conversion.
  EXPECT_EQ(RunTool({"lookup", std::string(252, 'a') + "ネ", dict()}).exitCode, 0);
}

TEST_F(ToolTest, BadUsageGivesTheUsageLineAndExitTwo) {
  // No command, an unknown one, too few or too many arguments, an unknown option, and -n given to
  // a command that does not take it. Options are looked for after the word too.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--raw"},
      {"find", "cat", dict()},
      {"lookup", "cat"},
      {"lookup", "cat", dict(), dict(), dict(), dict(), dict(), dict(), dict(), dict(), dict()},  // nine DICTs
      {"check", "-x", dict()},
      {"search", "-n", "3", "cat", dict()},
      {"lookup", "cat", "-x", dict()},
  };
  for (const auto& arguments : cases) {
    const Outcome r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: quildo-tool"), std::string::npos) << r.err;
  }
}

// "-" sorts before the letters, so the list starts at cat, unmarked. Without the "--" the same
// word is read as an unknown option.
TEST_F(ToolTest, DoubleDashLetsAWordBeginWithADash) {
  const Outcome r = RunTool({"lookup", "-n", "1", "--", "-a", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, " cat ネコ\n");
  EXPECT_EQ(RunTool({"lookup", "-n", "1", "-a", dict()}).exitCode, 2);
}

TEST(Tool, HelpDescribesEveryCommandAndOption) {
  for (const char* help : {"--help", "-h"}) {
    const Outcome r = RunTool({help});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* item : {"lookup", "search", "show", "dump", "check", "--raw", "-n N", "\"--\" ends the options",
                             "--json", "_bytes", "--all", "--word"}) {
      EXPECT_NE(r.out.find(item), std::string::npos) << item;
    }
  }
  EXPECT_EQ(RunTool({"lookup", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quildo
