#include "tools/import/tsv_reader.h"

#include "tools/import/definition_text.h"
#include "tools/import/markup_text.h"
#include "tools/import/text_escapes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace quildo::tsv {
namespace {

// "りんご" in CP932.
const std::string kRingo = "\x82\xE8\x82\xF1\x82\xB2";

std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// One input line and its expected outcome. An empty fault means the line must be taken, and only
// then are the three texts compared; otherwise fault and field are.
struct LineCase {
  const char* what;
  std::string line;
  // Taken: the entry's CP932 fields. Refused: the fault and field.
  std::optional<TsvFault> fault;
  // Rows for faults of the whole line, such as MissingTab, leave this out, so they expect the
  // reader to report Headword.
  TsvField field = TsvField::Headword;
  std::string word = {}, translation = {}, example = {};
};

TEST(ReadTsv, TakesOrRefusesEachLine) {
  // The longest field that is taken; the row that appends one more "a" must be refused.
  const std::string a254(254, 'a');
  const LineCase cases[] = {
      {"plain", "apple\tりんご", {}, {}, "apple", kRingo, ""},
      {"with example, CR LF", "apple\tりんご\tI like apples.\r", {}, {}, "apple", kRingo, "I like apples."},
      {"empty translation", "zero\t\tan example", {}, {}, "zero", "", "an example"},
      {"empty third field is no example", "word\tmeaning\t", {}, {}, "word", "meaning", ""},
      {"254 bytes", a254 + "\tx", {}, {}, a254, "x", ""},
      // 255 bytes of UTF-8 that become 170 in CP932
      {"measured after conversion", "kana\t" + Repeat("あ", 85), {}, {}, "kana", Repeat("\x82\xA0", 85), ""},
      {"255 bytes", a254 + "a\tx", TsvFault::FieldTooLong, TsvField::Headword},
      {"255 bytes in CP932", "kana\tx\t" + Repeat("あ", 127) + "a", TsvFault::FieldTooLong, TsvField::Example},
      {"emoji", "smile\t\xF0\x9F\x98\x80", TsvFault::NotInCp932, TsvField::Translation},
      {"broken UTF-8", "bad\t\xE3\x81", TsvFault::InvalidUtf8, TsvField::Translation},
      {"missing tab", "apple りんご", TsvFault::MissingTab},
      {"empty headword", "\tりんご", TsvFault::EmptyHeadword},
      {"four fields", "a\tb\tc\td", TsvFault::TooManyFields},
      {"control byte", "bell\tring\x07", TsvFault::ControlByte, TsvField::Translation},
      {"lone CR inside", "a\rb\tc", TsvFault::ControlByte, TsvField::Headword},
  };
  for (const LineCase& c : cases) {
    const TsvContents got = ReadTsv("# a comment\n" + c.line + "\n", SourceEncoding::Utf8);
    if (c.fault) {
      ASSERT_EQ(got.Problems.size(), 1u) << c.what;
      EXPECT_TRUE(got.Entries.empty()) << c.what;
      EXPECT_EQ(got.Problems[0].Line, 2u) << c.what;
      EXPECT_EQ(got.Problems[0].Fault, *c.fault) << c.what;
      EXPECT_EQ(got.Problems[0].Field, c.field) << c.what;
    } else {
      // Stops before Entries[0] is indexed. The streamed message is evaluated only on failure, so
      // at(0) is not reached when the line was taken.
      ASSERT_EQ(got.Entries.size(), 1u) << c.what << ": " << DescribeProblem(got.Problems.at(0));
      const BuildEntry& e = got.Entries[0].Entry;
      EXPECT_EQ(got.Entries[0].Line, 2u) << c.what;
      EXPECT_EQ(e.Word.str(), c.word) << c.what;
      EXPECT_EQ(e.Translation.str(), c.translation) << c.what;
      EXPECT_EQ(e.Example.str(), c.example) << c.what;
    }
  }
}

TEST(ReadTsv, CountsEveryLineAndSkipsCommentsAndEmptyLines) {
  const std::string source =
      "\xEF\xBB\xBF# sample\r\n"
      "\r\n"
      "one\t1\r\n"
      "bad line\n"
      "\n"
      "two\t2\n"
      "#three\t3\n"
      "four\t4";  // no line end
  const TsvContents got = ReadTsv(source, SourceEncoding::Utf8);
  ASSERT_EQ(got.Entries.size(), 3u);
  EXPECT_EQ(got.Entries[0].Line, 3u);
  EXPECT_EQ(got.Entries[1].Line, 6u);
  EXPECT_EQ(got.Entries[2].Line, 8u);
  EXPECT_EQ(got.Entries[2].Entry.Translation.str(), "4");
  ASSERT_EQ(got.Problems.size(), 1u);
  EXPECT_EQ(got.Problems[0].Line, 4u);
  EXPECT_EQ(got.Problems[0].Fault, TsvFault::MissingTab);
}

TEST(ReadTsv, TakesCp932BytesAsTheyStand) {
  const TsvContents got = ReadTsv("apple\t" + kRingo + "\nbad\t\x82\n", SourceEncoding::Cp932);
  ASSERT_EQ(got.Entries.size(), 1u);
  EXPECT_EQ(got.Entries[0].Entry.Translation.str(), kRingo);
  ASSERT_EQ(got.Problems.size(), 1u);
  EXPECT_EQ(got.Problems[0].Fault, TsvFault::InvalidCp932);
  EXPECT_EQ(got.Problems[0].Line, 2u);
}

TEST(ReadTsv, NamesTheCharacterThatCp932CannotHold) {
  const TsvContents got = ReadTsv("smile\tok\t\xF0\x9F\x98\x80\n", SourceEncoding::Utf8);
  ASSERT_EQ(got.Problems.size(), 1u);
  EXPECT_EQ(DescribeProblem(got.Problems[0]), "the example holds U+1F600, which CP932 cannot hold");
}

// The build-time program, run as the build runs it.
class BuildSampleProgram : public ::testing::Test {
 protected:
  struct Run {
    int exitCode = -1;
    std::string errors;
  };

  Run Start(const std::string& tsv, const std::string& arguments) {
    test::WriteBytes(dir.File("in.tsv"), tsv);
    const std::string command = "'" + test::BinDir() + "/build-sample-dictionary' '" + dir.File("in.tsv") + "' '" +
                                Output() + "' " + arguments + " >/dev/null 2>'" + dir.File("errors") + "'";
    Run run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = test::ReadBytes(dir.File("errors"));
    return run;
  }
  std::string Output() const { return dir.File("out.dic"); }

  test::TempDir dir;
};

TEST_F(BuildSampleProgram, WritesTheBuiltDictionary) {
  const Run run = Start("# words\nbank\t銀行\nbank\t土手\tthe river bank\napple\tりんご\n", "--block-size 256");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const TsvContents read = ReadTsv(test::ReadBytes(dir.File("in.tsv")), SourceEncoding::Utf8);
  BuildOptions options;
  options.BlockSize = 256;
  options.MinIndexSize = kRoomyIndexSize;  // room for the user's additions
  // The bytes match only if block size and minimum index size equal what the program used.
  const BuildResult expected = BuildDictionary(BuildEntries(read.Entries), options);
  ASSERT_TRUE(expected.Ok());
  EXPECT_EQ(test::ReadBytes(Output()), std::string(expected.Bytes.begin(), expected.Bytes.end()));
}

TEST_F(BuildSampleProgram, NamesTheBadLineAndKeepsTheOldOutput) {
  struct Case {
    const char* what;
    std::string tsv;
    std::string arguments;
    std::string where;
  };
  const Case cases[] = {
      {"unreadable line", "# words\nok\tfine\nsmile\t\xF0\x9F\x98\x80\n", "", "in.tsv:3: "},
      // The second entry in the input, but the first in byte order.
      {"entry too large", "#\nzoo\tfine\nant\t" + std::string(100, 'x') + "\n", "--block-size 64", "in.tsv:3: "},
  };
  for (const Case& c : cases) {
    // Both cases share one output path, so the old content is put back before each run.
    test::WriteBytes(Output(), "old");
    const Run run = Start(c.tsv, c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_NE(run.errors.find(c.where), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(test::ReadBytes(Output()), "old") << c.what;
  }
}

// The TSV is valid here, so exit code 2 comes from the arguments alone, distinct from the 1 given
// for bad input.
TEST_F(BuildSampleProgram, RejectsAnOddCommandLine) {
  EXPECT_EQ(Start("a\tb\n", "--block-size x").exitCode, 2);
  EXPECT_EQ(Start("a\tb\n", "extra").exitCode, 2);
}

}  // namespace
}  // namespace quildo::tsv

namespace quildo::tsv {
namespace {

TEST(TextEscapes, EveryTextComesBackAndTrailBytesAreNoEscapes) {
  struct Case {
    std::string text;  // CP932
    std::string escaped;
  } cases[] = {
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},  {"back\\slash", "back\\\\slash"}, {std::string("\x01z\x7F", 3), "\\x01z\\x7F"},
      {"\x95\x5C", "\x95\x5C"},          // 表: its second byte is a backslash
      {"\x95\x5C\\t", "\x95\x5C\\\\t"},  // 表 and a backslash and t
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeText(c.text), c.escaped) << c.escaped;
    EXPECT_EQ(UnescapeText(c.escaped), c.text) << c.escaped;
  }
  // A backslash before anything else stands for itself.
  EXPECT_EQ(UnescapeText("a\\q\\x4"), "a\\q\\x4");
}

// The limit counts bytes: 3 would split the pair that starts at byte 2, so the cut moves back to
// 2, while 4 holds it whole. A limit beyond the text gives its length.
TEST(TextEscapes, CutsEndOnACharacterBoundary) {
  EXPECT_EQ(Cp932CutPoint("ab\x82\xA0", 3), 2u);
  EXPECT_EQ(Cp932CutPoint("ab\x82\xA0", 4), 4u);
  EXPECT_EQ(Cp932CutPoint("abc", 10), 3u);
}

}  // namespace
}  // namespace quildo::tsv

namespace quildo::sources {
namespace {

// The blank line adds no second "; ", and white space at either end, including the CR, disappears.
TEST(DefinitionText, LinesJoinedAndWhiteSpaceCollapsed) {
  EXPECT_EQ(FlattenDefinition("  one \t two\n\n   three\r\n"), "one two; three");
  EXPECT_EQ(FlattenDefinition(""), "");
}

// A br becomes a line end, other tags vanish without leaving a space, and script content goes with
// its tags. An unknown entity stays as written, and the unclosed "<i" at the end is dropped.
TEST(DefinitionText, MarkupBecomesText) {
  EXPECT_EQ(TextOfMarkup("<b>a</b>&amp;b<br/>c&#233;<script>x<y</script>d &unknown; <i"), "a&b\ncéd &unknown; ");
  EXPECT_EQ(TextOfMarkup("<k>word</k><dtrn>meaning</dtrn>"), "wordmeaning");
}

}  // namespace
}  // namespace quildo::sources
