// quildo-tool create and import, run as a program: the files they write,
// what they report, and that they never replace or half-write a file.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dict/builder.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"
#include "tools/import/tsv_reader.h"
#include "tools/quildo_tool/new_dictionary.h"

namespace quildo {
namespace {

using test::DictImage;
using test::IsOneLine;
using test::RunTool;
using test::ToolRun;

// 4096 index entries of 12-byte headwords and the terminator.
constexpr std::uint16_t kDefaultCreatedIndex = 4096 * 15 + 3;

// Turns the builder's byte vector into the type ReadBytes is compared with, keeping zero bytes
// because the length comes from the iterators.
std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The tests run create or import on paths in a folder of their own, then look at three things: the
// reports, the bytes written and the names left in the folder. Expected bytes come from DictImage
// for empty dictionaries and from the builder library for imported ones. ExpectSound then lets the
// tool's own check command read the result.
class NewDictionary : public ::testing::Test {
 protected:
  std::string dict() const { return dir_.File("new.dic"); }
  std::string file(const char* name) const { return dir_.File(name); }
  // symlink_status does not follow a link, so a link whose target is missing still counts as
  // existing.
  bool Exists(const std::string& path) const { return std::filesystem::exists(std::filesystem::symlink_status(path)); }
  // The names in the folder, so that a left-over temporary file shows.
  std::vector<std::string> Names() const {
    // Directory iteration has no fixed order, so the names are sorted before they can be compared
    // with a list.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A failure here does not stop the test; the message carries what check printed.
  void ExpectSound(const std::string& path) const {
    const ToolRun r = RunTool({"check", path});
    EXPECT_EQ(r.exitCode, 0) << path << ": " << r.out << r.err;
  }

 private:
  test::TempDir dir_;
};

// ---- create ------------------------------------------------------------------

TEST_F(NewDictionary, CreateWritesAnEmptyDictionaryWithRoomInItsIndex) {
  const ToolRun r = RunTool({"create", dict()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // 61443 is kDefaultCreatedIndex: 4096 entries of 15 bytes, a 12-byte headword and 3 more, plus 3
  // for the terminator.
  EXPECT_EQ(r.out, "created " + dict() + ": version 0x0100, 1024-byte blocks, an index area of 61443 bytes\n");
  EXPECT_TRUE(test::ReadBytes(dict()) == DictImage(0x0100, 1024, kDefaultCreatedIndex).Bytes());
  EXPECT_EQ(Names(), std::vector<std::string>{"new.dic"});
  ExpectSound(dict());
}

// The cases cover both ways of giving a value, "--name value" and "--name=value", and decimal as
// well as hexadecimal versions: 513 is 0x0201. They also reach both ends of the ranges: blocks of
// 16 and 8192 bytes, index areas of 3 and 65535.
TEST_F(NewDictionary, CreateKeepsTheSizesWhereTheVersionKeepsThem) {
  struct Case {
    std::vector<std::string> options;
    DictImage expected;
  } cases[] = {
      {{"--version", "0", "--block-size", "256", "--index-size", "100"}, DictImage(0x0000, 256, 100)},
      {{"--version=0x0300"}, DictImage(0x0300, 64, kDefaultCreatedIndex)},  // 64 units of 16 bytes
      {{"--version", "513", "--block-size=8192", "--index-size", "65535"}, DictImage(0x0201, 8192, 65535)},
      {{"--block-size", "16", "--index-size", "3"}, DictImage(0x0100, 16, 3)},
  };
  int n = 0;
  for (const Case& c : cases) {
    // create refuses an existing path, so each case needs a name of its own.
    const std::string path = file(("c" + std::to_string(n++) + ".dic").c_str());
    std::vector<std::string> arguments{"create", path};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ToolRun r = RunTool(arguments);
    // Without the file there is nothing to compare, so a failed run ends the test.
    ASSERT_EQ(r.exitCode, 0) << testing::PrintToString(c.options) << r.err;
    EXPECT_TRUE(test::ReadBytes(path) == c.expected.Bytes()) << testing::PrintToString(c.options);
    ExpectSound(path);
  }
}

// Most numbers lie just outside a limit: 15 and 8193 for blocks, 2 and 65536 for the index area,
// 0x10000 for the version. The block size 1000 is within range but is no multiple of 16, which
// version 0x0300 needs. The input encoding is an option of import, so create does not know it.
TEST_F(NewDictionary, CreateRefusesBadLayoutsAndWritesNothing) {
  struct Case {
    std::vector<std::string> options;
    std::string says;
  } cases[] = {
      {{"--block-size", "15"}, "16 to 8192"},
      {{"--block-size", "8193"}, "16 to 8192"},
      {{"--block-size", "70000"}, "--block-size"},
      {{"--version", "0x300", "--block-size", "1000"}, "units of 16"},
      {{"--index-size", "2"}, "--index-size"},
      {{"--index-size", "65536"}, "--index-size"},
      {{"--version", "0x10000"}, "--version"},
      {{"--version", "x1"}, "--version"},
      {{"--version", "-1"}, "--version"},
      {{"--version"}, "--version"},
      {{"--input-encoding", "utf-8"}, "unknown option"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"create", dict()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ToolRun r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(c.options);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // All cases name the same path, so one look at the folder covers them and would also show a
  // left-over temporary file.
  EXPECT_TRUE(Names().empty());
}

TEST_F(NewDictionary, CreateAndImportNeverReplaceAFile) {
  test::WriteBytes(dict(), "old");
  // The link points at nothing. A test for existence that followed it would find no file, and
  // writing through it would create "nowhere".
  std::filesystem::create_symlink(file("nowhere"), file("link.dic"));
  for (const std::string& path : {dict(), file("link.dic")}) {
    const std::vector<std::vector<std::string>> commands = {{"create", path}, {"import", path}};
    for (const auto& arguments : commands) {
      // import without a source operand reads standard input, so it has a good entry to write and
      // only the existing name stops it.
      const ToolRun r = RunTool(arguments, "apple\tりんご\n");
      EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
      EXPECT_TRUE(IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find(path + " already exists"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(test::ReadBytes(dict()), "old");
  EXPECT_FALSE(Exists(file("nowhere")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.dic", "new.dic"}));
}

// The message must name the path that was asked for, not a temporary file.
TEST_F(NewDictionary, CreateInAFolderThatIsNotThereFails) {
  const std::string path = file("no-such-folder/new.dic");
  const ToolRun r = RunTool({"create", path});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(IsOneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(path + ": cannot create"), std::string::npos) << r.err;
}

// ---- import ------------------------------------------------------------------

TEST_F(NewDictionary, ImportReportsTheLinesItSkipsAndTakesTheRest) {
  const std::string text =
      "# fruit and banks\n"
      "bank\t銀行\n"
      "no tab here\n"
      "apple\tりんご\tI like apples.\n"
      "long\t" +
      std::string(255, 't') +
      "\n"
      "smile\t\xF0\x9F\x98\x80\n"
      "bank\t土手\tthe river bank\n";
  test::WriteBytes(file("words.tsv"), text);
  const ToolRun r = RunTool({"import", dict(), file("words.tsv")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "imported 3 entries into " + dict() +
                       ": 1 block of 1024 bytes\n"
                       "left out 3 entries: 1 a character that CP932 cannot hold; 1 a field longer than 254 bytes;"
                       " 1 no tab between headword and translation\n"
                       "written; 3 entries left out: exit 1\n");
  const std::string source = file("words.tsv");
  EXPECT_EQ(r.err, "quildo-tool: " + source +
                       ":3: no tab between headword and translation\n"
                       "quildo-tool: " +
                       source +
                       ":5: the translation is 255 bytes in CP932, more than 254\n"
                       "quildo-tool: " +
                       source + ":6: the translation holds U+1F600, which CP932 cannot hold\n");

  // The file is what the library builds from the lines that were taken.
  const tsv::TsvContents read = tsv::ReadTsv(text, tsv::SourceEncoding::Utf8);
  BuildOptions options;
  options.MinIndexSize = kRoomyIndexSize;  // room for later additions
  const BuildResult expected = BuildDictionary(tsv::BuildEntries(read.Entries), options);
  ASSERT_TRUE(expected.Ok());
  EXPECT_TRUE(test::ReadBytes(dict()) == AsString(expected.Bytes));
  EXPECT_EQ(RunTool({"lookup", "a", dict()}).out, " apple りんご\n bank 銀行\n bank 土手\n");
  ExpectSound(dict());
}

TEST_F(NewDictionary, ImportFromStandardInputInEitherEncoding) {
  const ToolRun utf8 = RunTool({"import", dict()}, "bank\t銀行\napple\tりんご\r\n");
  EXPECT_EQ(utf8.exitCode, 0) << utf8.err;
  EXPECT_EQ(utf8.out, "imported 2 entries into " + dict() + ": 1 block of 1024 bytes\n");
  EXPECT_EQ(utf8.err, "");

  const std::string cp932 = "bank\t\x8B\xE2\x8D\x73\napple\t\x82\xE8\x82\xF1\x82\xB2\n";  // 銀行, りんご
  const ToolRun fromCp932 = RunTool({"import", file("cp932.dic"), "-", "--input-encoding", "cp932"}, cp932);
  EXPECT_EQ(fromCp932.exitCode, 0) << fromCp932.err;
  EXPECT_TRUE(test::ReadBytes(file("cp932.dic")) == test::ReadBytes(dict()));

  // Read as UTF-8, the CP932 bytes are no text.
  const ToolRun wrong = RunTool({"import", file("wrong.dic")}, cp932);
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("standard input:1: the translation is not valid UTF-8"), std::string::npos) << wrong.err;
  EXPECT_NE(wrong.err.find("wrong.dic was not written"), std::string::npos) << wrong.err;
  EXPECT_FALSE(Exists(file("wrong.dic")));
}

TEST_F(NewDictionary, ImportTakesTheLayoutBeforeOrAfterTheOperands) {
  test::WriteBytes(file("words.tsv"), "cat\tネコ\ndog\tイヌ\n");
  const ToolRun before = RunTool({"import", "--block-size", "64", "--version", "0x300", dict(), file("words.tsv")});
  EXPECT_EQ(before.exitCode, 0) << before.err;
  const ToolRun after = RunTool({"import", file("after.dic"), file("words.tsv"), "--block-size=64", "--version=768"});
  EXPECT_EQ(after.exitCode, 0) << after.err;
  EXPECT_TRUE(test::ReadBytes(file("after.dic")) == test::ReadBytes(dict()));
  const std::string header = test::ReadBytes(dict()).substr(0x8C, 8);
  EXPECT_EQ(header.substr(0, 2), std::string("\x00\x03", 2));  // version 0x0300
  EXPECT_EQ(header.substr(6, 2), std::string("\x04\x00", 2));  // 64 bytes stored as 4 units
  ExpectSound(dict());
}

TEST_F(NewDictionary, ImportDividesWhatOneFileCannotHoldAmongFiles) {
  // One entry per 16-byte block: the 4096th block is the last of a file.
  std::string source;
  for (int i = 0; i < 4100; ++i) {
    source += std::string{static_cast<char>('A' + i / 94), static_cast<char>(0x21 + i % 94)} + "\t1234567\n";
  }
  const ToolRun blocks = RunTool({"import", dict(), "--block-size", "16"}, source);
  EXPECT_EQ(blocks.exitCode, 0) << blocks.err;
  const std::string second = file("new-2.dic");
  EXPECT_EQ(blocks.out, "imported 4100 entries into 2 files of 16-byte blocks, in headword order: " + dict() +
                            " (4096 entries), " + second +
                            " (4 entries)\n"
                            "named together (up to 8 dictionaries), they list exactly what one file would:"
                            " quildo-tool lookup WORD " +
                            dict() + " " + second + "\n");
  // "lV" is the last headword of the first file.
  EXPECT_EQ(RunTool({"lookup", "--no-fold", "-n", "4", "lU", dict(), second}).out,
            "*lU 1234567\n lV 1234567\n lW 1234567\n lX 1234567\n");
  ExpectSound(dict());
  ExpectSound(second);

  // An index area of 3 + 8 + 9 bytes names the blocks of apple and banana.
  const ToolRun index = RunTool({"import", file("index.dic"), "--block-size", "16", "--index-size", "20"},
                                "cherry\t\napple\t\nbanana\t\n");
  EXPECT_EQ(index.exitCode, 0) << index.err;
  EXPECT_EQ(RunTool({"lookup", "a", file("index.dic")}).out, " apple \n banana \n");
  EXPECT_EQ(RunTool({"lookup", "a", file("index-2.dic")}).out, " cherry \n");
  ExpectSound(file("index-2.dic"));

  // An entry that no block of the size holds is left out on its own.
  const ToolRun large =
      RunTool({"import", file("large.dic"), "--block-size", "32"}, "big\t" + std::string(40, 'x') + "\nsmall\tx\n");
  EXPECT_EQ(large.exitCode, 1);
  EXPECT_NE(large.err.find("standard input:1: needs 50 bytes"), std::string::npos) << large.err;
  ExpectSound(file("large.dic"));
}

// Additions and deletions are spread over different headwords, word0x to word19x and word100 to
// word119, so the file must take both kinds of change in turn. Each step is an ASSERT because the
// later ones build on it.
TEST_F(NewDictionary, AnImportedDictionaryCanBeEdited) {
  std::string source;
  for (int i = 0; i < 200; ++i) source += "word" + std::to_string(i) + "\tmeaning " + std::to_string(i) + "\n";
  // The default index area leaves room for the blocks that additions split off.
  ASSERT_EQ(RunTool({"import", dict(), "--block-size", "128"}, source).exitCode, 0);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(RunTool({"add", dict(), "word" + std::to_string(i) + "x", "added"}).exitCode, 0);
    ASSERT_EQ(RunTool({"delete", dict(), "word" + std::to_string(100 + i)}).exitCode, 0);
  }
  ASSERT_EQ(RunTool({"modify", dict(), "word5", "changed", "an example"}).exitCode, 0);
  // In byte order word50 follows word5 directly; the added word5x sorts after it, since "0" comes
  // before "x".
  EXPECT_EQ(RunTool({"lookup", "-n", "2", "word5", dict()}).out, "*word5 changed\n word50 meaning 50\n");
  ExpectSound(dict());
}

// The runs fail on a missing source, an unknown encoding, a block size below 16 and one operand
// too many. None may leave a file, which the last line checks for all of them.
TEST_F(NewDictionary, ImportThatCannotStartWritesNothing) {
  const ToolRun missing = RunTool({"import", dict(), file("missing.tsv")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("missing.tsv: cannot read"), std::string::npos) << missing.err;
  const ToolRun encoding = RunTool({"import", dict(), "--input-encoding", "latin1"}, "a\tb\n");
  EXPECT_EQ(encoding.exitCode, 2);
  EXPECT_NE(encoding.err.find("utf-8 or cp932"), std::string::npos) << encoding.err;
  EXPECT_EQ(RunTool({"import", dict(), "--block-size", "8"}, "a\tb\n").exitCode, 2);
  EXPECT_EQ(RunTool({"import", dict(), "a.tsv", "b.tsv"}).exitCode, 2);
  EXPECT_TRUE(Names().empty());
}

}  // namespace
}  // namespace quildo
