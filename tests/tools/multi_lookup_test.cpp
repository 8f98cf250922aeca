// quildo-tool's lookup, search and show over several dictionaries, run as a
// program: the merged order, the "!" of the editable dictionary, files that
// cannot be used, and a sequence of terms as a user types them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::PackEntries;
using test::RunTool;
using test::ToolRun;
using test::WordEntry;

// Each test writes small one-block dictionaries into its own folder, runs the tool on their paths
// and compares exit code, output and error text. The fixture supplies the dictionaries and joins
// the fixed part of a command to a list of files. The order of the paths matters throughout: it
// orders equal headwords, decides whose hits search lists first, and makes the first file the one
// that must open. Exit code 0 goes with something listed or shown, 1 with nothing found and 2 with
// a run that was refused.
class MultiLookup : public ::testing::Test {
 protected:
  // A dictionary of one block holding entries, which must be in byte order.
  std::string Dict(const std::string& name, const std::vector<WordEntry>& entries) const {
    test::DictImage image(0x0100, 256, 32);
    // The single index entry names block 0 by its first headword, so entries must not be empty:
    // front() of an empty vector is undefined.
    image.AddIndexEntry(0, entries.front().word);
    image.SetBlock(0, PackEntries(entries));
    const std::string path = dir_.File(name);
    image.WriteTo(path);
    return path;
  }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // The typing fixture: apple, apply in the main dictionary, applet in the
  // second.
  std::string Main() const { return Dict("main.dic", {{"apple", "ringo", ""}, {"apply", "tekiyou", ""}}); }
  // Like Main(), this writes the file on every call. A test that compares bytes before and after a
  // run must call it once and keep the path.
  std::string Second() const { return Dict("second.dic", {{"applet", "apuretto", ""}}); }

  // head is a copy that tail is appended to, so the files follow the command and its options.
  static std::vector<std::string> Arguments(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  }

 private:
  test::TempDir dir_;
};

TEST_F(MultiLookup, ListsTheEntriesOfAllDictionariesInByteOrder) {
  const std::string antsAndDogs =
      Dict("a.dic", {{"ant", "a1", ""}, {"bee", "b1", ""}, {"cat", "c1", ""}, {"dog", "d1", ""}});
  const std::string bees = Dict("b.dic", {{"bee", "b2", ""}, {"bees", "s2", ""}});
  const std::string yz = Dict("yz.dic", {{"y", "y1", ""}, {"z", "z1", ""}});
  const std::string xy = Dict("xy.dic", {{"x", "x2", ""}, {"y", "y2", ""}});
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
    std::string err = "";
  } cases[] = {
      // A full list takes from the later dictionaries only what sorts
      // before its last entry; equal headwords come in slot order.
      {{"-n", "4", "ant", antsAndDogs, bees}, "*ant a1\n bee b1\n bee b2\n bees s2\n"},
      {{"-n", "3", "x", yz, xy}, "*x x2\n y y1\n y y2\n"},
      // Beyond the main dictionary's last headword, a word of no base form:
      // a miss, so the nearest headword is named.
      {{"dogx", antsAndDogs, xy}, " x x2\n y y2\n", "did you mean: dog\n"},
      // An inflected form is listed under its base form instead.
      {{"dogs", antsAndDogs, xy}, "*dog d1\n x x2\n y y2\n", "dogs → dog\n"},
      // Nothing was shown before a single term, so even the empty one is
      // looked up.
      {{"-n", "3", "", xy, antsAndDogs}, " ant a1\n bee b1\n cat c1\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(Arguments({"lookup"}, c.arguments));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.arguments);
    EXPECT_EQ(r.err, c.err);
  }
}

// The files are named out of numeric order, so sorting by path would put t1 first and fail. Eight
// files of two entries give 16 lines, under the limit of 20, so nothing is cut off.
TEST_F(MultiLookup, EqualHeadwordsComeInTheOrderTheDictionariesAreNamed) {
  std::vector<std::string> dicts;
  for (const char* n : {"5", "2", "8", "1", "3", "7", "4", "6"}) {
    // The second entry has an empty translation, which is why its expected line ends in a space.
    dicts.push_back(Dict(std::string(n) + ".dic", {{"w", std::string("t") + n, ""}, {std::string("w") + n, "", ""}}));
  }
  const ToolRun r = RunTool(Arguments({"lookup", "-n", "20", "w"}, dicts));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "*w t5\n*w t2\n*w t8\n*w t1\n*w t3\n*w t7\n*w t4\n*w t6\n"
            " w1 \n w2 \n w3 \n w4 \n w5 \n w6 \n w7 \n w8 \n");
}

// The term b sorts after applet and apply, the last headwords of the two files. The term apple
// would be found, but a count of 0 leaves no place for it. Neither case prints a message, unlike
// show, which reports that no entry follows.
TEST_F(MultiLookup, NothingListedExitsOne) {
  struct Case {
    const char* count;
    const char* term;
  } cases[] = {{"5", "b"}, {"0", "apple"}};
  for (const Case& c : cases) {
    const ToolRun r = RunTool({"lookup", "-n", c.count, c.term, Main(), Second()});
    EXPECT_EQ(r.exitCode, 1) << c.term;
    EXPECT_EQ(r.out, "") << c.term;
    EXPECT_EQ(r.err, "") << c.term;
  }
}

TEST_F(MultiLookup, ABangOpensALaterDictionaryAsTheEditableOneAndIsPartOfTheFirstName) {
  const std::string main = Main();
  const std::string second = Second();
  const std::string before = test::ReadBytes(second);
  const ToolRun editable = RunTool({"lookup", "-n", "2", "appl", main, "!" + second});
  EXPECT_EQ(editable.exitCode, 0) << editable.err;
  // The limit of 2 cuts off apply, so the second line can only come from the dictionary opened
  // with the "!".
  EXPECT_EQ(editable.out, " apple ringo\n applet apuretto\n");
  EXPECT_EQ(editable.err, "");
  EXPECT_TRUE(test::ReadBytes(second) == before);  // a look-up writes nothing

  // "!" and an absolute path make a name below a folder "!" that is not there.
  const ToolRun first = RunTool({"lookup", "appl", "!" + main, second});
  // The first dictionary is required: although second is usable, the run ends with 2 and lists
  // nothing.
  EXPECT_EQ(first.exitCode, 2);
  EXPECT_EQ(first.out, "");
  EXPECT_EQ(first.err, "quildo-tool: !" + main + ": cannot open: No such file or directory\n");
}

TEST_F(MultiLookup, AnUnusableAdditionalDictionaryIsReportedAndLeftOut) {
  const std::string main = Dict("main.dic", {{"apple", "ringo", "an apple a day"}});
  const std::string other = Dict("other.dic", {{"apricot", "anzu ringo", ""}});
  const std::string missing = File("missing.dic");
  const std::string shortFile = File("short.dic");
  test::WriteBytes(shortFile, std::string(100, '\0'));
  const std::string reported =
      "quildo-tool: " + missing + ": cannot open: No such file or directory\n" + "quildo-tool: " + shortFile + ": ";
  struct Case {
    std::vector<std::string> command;
    std::string out;
  } cases[] = {
      {{"lookup", "a"}, " apple ringo\n apricot anzu ringo\n"},
      {{"search", "ringo"}, "apricot anzu ringo\napple ringo\n"},
      {{"show", "apple"}, "[単語]\napple\n[意味]\nringo\n[例]\nan apple a day\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(Arguments(c.command, {main, missing, "!" + shortFile, other}));
    EXPECT_EQ(r.exitCode, 0) << c.command[0];
    EXPECT_EQ(r.out, c.out) << c.command[0];
    EXPECT_EQ(r.err.rfind(reported, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("shorter than its header"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n', reported.size()), r.err.size() - 1) << "one line each: " << r.err;

    const ToolRun unusableMain = RunTool(Arguments(c.command, {missing, main}));
    EXPECT_EQ(unusableMain.exitCode, 2) << c.command[0];
    EXPECT_EQ(unusableMain.out, "");
    EXPECT_EQ(unusableMain.err, "quildo-tool: " + missing + ": cannot open: No such file or directory\n");
  }
}

// Each term is followed by its list or by the reason it was not posted. The first applx lists
// apply and applz finds nothing, so the second applx counts as unchanged. The last term would
// begin with that same entry, yet is posted because it is found exactly.
TEST_F(MultiLookup, TermsShowWhatTheWindowIsSentWhileAUserTypes) {
  // The field emptied right after start; "apple" typed letter by letter,
  // skipped from "ap" on, yet shown again once it is found exactly; a typo
  // and its fix, after which the list would begin as the one shown; then a
  // term found exactly after a look-up that found nothing.
  const std::string terms = "\na\r\nap\napp\r\nappl\napple\napplx\napplz\napplx\napplz\napply";
  const std::string expected =
      "> \n(not posted: skipped)\n"
      "> a\n apple ringo\n applet apuretto\n"
      "> ap\n(not posted: skipped)\n"
      "> app\n(not posted: skipped)\n"
      "> appl\n(not posted: skipped)\n"
      "> apple\n*apple ringo\n applet apuretto\n"
      "> applx\n apply tekiyou\n"
      "> applz\n(not posted: empty)\n"
      "> applx\n(not posted: unchanged)\n"
      "> applz\n(not posted: empty)\n"
      "> apply\n*apply tekiyou\n";
  const std::string file = File("terms.txt");
  test::WriteBytes(file, terms);
  // Two of the terms end in CR LF; the CR must not become part of the term.
  const ToolRun fromFile = RunTool({"lookup", "-n", "2", "--terms", file, Main(), Second()});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_EQ(fromFile.out, expected);
  EXPECT_EQ(fromFile.err, "");

  // The added line break changes nothing: the last line may lack one, and a final one makes no
  // extra empty term.
  const ToolRun fromInput = RunTool({"lookup", "-n", "2", "--terms=-", Main(), Second()}, terms + "\n");
  EXPECT_EQ(fromInput.exitCode, 0) << fromInput.err;
  EXPECT_EQ(fromInput.out, expected);
}

TEST_F(MultiLookup, TermsAreConvertedAndPrintedRawAsTheWordsAre) {
  const std::string kana = "\x82\xCB\x82\xB1";  // ねこ
  const std::string dict = Dict("kana.dic", {{kana, "cat", ""}});
  // Without --raw the UTF-8 term must become the CP932 bytes of the headword to match, and is
  // turned back for the output. With --raw the bytes pass as they are and lines end in CR LF.
  EXPECT_EQ(RunTool({"lookup", "--terms", "-", dict}, "ねこ\n").out, "> ねこ\n*ねこ cat\n");
  EXPECT_EQ(RunTool({"--raw", "lookup", "--terms", "-", dict}, kana + "\r\n").out,
            "> " + kana + "\r\n*" + kana + " cat\r\n");
}

// Each line that cannot be taken is left out and reported; every other one
// is answered, in order, as if the left-out one had never been typed.
TEST_F(MultiLookup, TermsThatCannotBeTakenAreReportedAndLeftOutAndTheOthersAnswered) {
  const std::string terms = "a\nap\xF0\x9F\x98\x80\n" + std::string(255, 'a') + "\napp\n";
  const ToolRun r = RunTool({"lookup", "--terms", "-", Main()}, terms);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, RunTool({"lookup", "--terms", "-", Main()}, "a\napp\n").out);
  EXPECT_NE(r.out.find("> app\n"), std::string::npos) << r.out;
  const std::string line2 = "quildo-tool: standard input: line 2: ";
  const std::string line3 = "quildo-tool: standard input: line 3: the term is 255 bytes long";
  EXPECT_EQ(r.err.rfind(line2, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("U+1F600"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n" + line3), std::string::npos) << r.err;

  const ToolRun missing = RunTool({"lookup", "--terms", File("none.txt"), Main()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "quildo-tool: " + File("none.txt") + ": cannot read: No such file or directory\n");
}

// Within a dictionary the hits run from its last entry back to its first: e before d, then c
// before a. The entry b is missing because its translation lacks "x-".
TEST_F(MultiLookup, SearchListsTheLastDictionarysHitsFirstEachNewestFirst) {
  const std::string first = Dict("1.dic", {{"a", "x-a", ""}, {"b", "y", ""}, {"c", "x-c", ""}});
  const std::string second = Dict("2.dic", {{"d", "x-d", ""}, {"e", "x-e", ""}});
  const ToolRun r = RunTool({"search", "x-", first, second});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "e x-e\nd x-d\nc x-c\na x-a\n");
  EXPECT_EQ(RunTool({"--raw", "search", "y", second, first}).out, "b y\r\n");

  const ToolRun none = RunTool({"search", "z", first, second});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "");
}

// show takes the first entry at or after the term from all dictionaries: "be" sorts before bear,
// and "bi" between bear and bird. In both runs the answer lies in the dictionary named second.
TEST_F(MultiLookup, ShowTakesTheExampleFromTheEntrysOwnDictionary) {
  // Both entries lie at the same place of their blocks, so an example read
  // from the wrong dictionary would be the other one.
  const std::string birds = Dict("birds.dic", {{"bird", "tori", "a bird sings"}});
  const std::string bears = Dict("bears.dic", {{"bear", "kuma", "a bear sleeps"}});
  const ToolRun r = RunTool({"show", "be", birds, bears});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "[単語]\nbear\n[意味]\nkuma\n[例]\na bear sleeps\n");
  EXPECT_EQ(RunTool({"show", "bi", bears, birds}).out, "[単語]\nbird\n[意味]\ntori\n[例]\na bird sings\n");

  const ToolRun none = RunTool({"show", "c", birds, bears});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "quildo-tool: no entry of the 2 dictionaries follows \"c\"\n");
}

TEST_F(MultiLookup, OneToEightDictionariesAndNoOptionTakenForOne) {
  const std::string d = Main();
  const std::vector<std::string> nine(9, d);
  const std::vector<std::vector<std::string>> bad = {
      Arguments({"lookup", "a"}, nine), Arguments({"search", "a"}, nine),
      Arguments({"show", "a"}, nine),   Arguments({"lookup", "--terms", "-"}, nine),
      {"lookup", "--terms", "-"},       {"lookup", "a", d, "-x"},
      {"search", "a", d, "-n", "3"},    {"show", "--terms", "-", d},
  };
  for (const auto& arguments : bad) {
    const ToolRun r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: quildo-tool"), std::string::npos) << r.err;
  }
  EXPECT_EQ(RunTool(Arguments({"lookup", "-n", "1", "apple"}, std::vector<std::string>(8, d))).out, "*apple ringo\n");
  EXPECT_EQ(RunTool({"lookup", "-n", "1", "--", "-", d, d}).out, " apple ringo\n");
}

}  // namespace
}  // namespace quildo

namespace quildo {
namespace {

// --exact keeps only the entries whose headword is the word, from every
// dictionary, and says there is none with exit code 1; show --json tells
// whether the entry it shows is the word.
TEST_F(MultiLookup, ExactListsOnlyTheWordItselfAndShowSaysWhetherItIsTheWord) {
  const std::string a = Dict("a.dic", {{"bee", "b1", ""}, {"bees", "s1", ""}});
  const std::string b = Dict("b.dic", {{"bee", "b2", ""}, {"beet", "t2", ""}});
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
  } cases[] = {
      {{"lookup", "--exact", "bee", a, b}, 0, "*bee b1\n*bee b2\n"},
      {{"lookup", "--exact", "be", a, b}, 1, ""},
      {{"show", "--exact", "bee", b, a}, 0, "[単語]\nbee\n[意味]\nb2\n[例]\n\n"},
      {{"show", "--exact", "beer", a, b}, 1, ""},
      {{"show", "beer", a, b}, 0, "[単語]\nbees\n[意味]\ns1\n[例]\n\n"},
  };
  for (const Case& c : cases) {
    const ToolRun r = RunTool(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments[2] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.arguments[2];
  }
  EXPECT_NE(RunTool({"show", "--exact", "beer", a}).err.find("has the headword \"beer\""), std::string::npos);
  EXPECT_NE(RunTool({"show", "--json", "bee", a}).out.find("\"exact\": true"), std::string::npos);
  EXPECT_NE(RunTool({"show", "--json", "be", a}).out.find("\"exact\": false"), std::string::npos);
  EXPECT_EQ(RunTool({"lookup", "--exact", "--terms", "-", a}).exitCode, 2);
}

}  // namespace
}  // namespace quildo
