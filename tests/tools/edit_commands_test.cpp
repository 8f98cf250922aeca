// quildo-tool add, delete and modify, run as a user runs them on files the
// tool creates: what they print, their exit codes, and that the file stays
// sound.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::IsOneLine;
using test::RunTool;
using test::ToolRun;

// Two bytes for each kana where UTF-8 takes three; the bytes are not valid UTF-8, so they are
// handed over with --raw.
const std::string kNekoCp932 = "\x82\xCB\x82\xB1";  // ねこ

// The piece may be longer than one byte: 127 times a three-byte kana gives 381 bytes. With times
// at 0 the result is empty.
std::string Repeat(std::string_view piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// The arguments of an edit command: delete takes no translation.
std::vector<std::string> EditArguments(const std::string& command, const std::string& path, const std::string& word) {
  std::vector<std::string> arguments{command, path, word};
  // A fourth argument would make delete fail as bad usage, before the error a test is looking for.
  // Add and modify would fail the same way without one.
  if (command != "delete") arguments.push_back("x");
  return arguments;
}

// Look-up lines of the headwords wN with translations twN, N in [from, to).
std::string ListLines(int from, int to, bool firstExact) {
  std::string lines;
  for (int n = from; n < to; ++n) {
    // The star marks the headword that equals the looked-up word, so it can stand on the first
    // line only: ListLines(30, 32, true) gives "*w30 tw30" and " w31 tw31". The numbers are not
    // padded, so a range must keep to one number of digits to match the order of the headwords.
    lines += (n == from && firstExact ? "*w" : " w") + std::to_string(n) + " tw" + std::to_string(n) + "\n";
  }
  return lines;
}

// While it lives, no process started from this one may make a file larger
// than limit bytes. This process ignores SIGXFSZ for its own writes; the
// programs it starts get the default action back and must ignore the signal
// themselves, so that a write past the limit fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    // The signal is ignored before the limit goes down; in the other order a write of this process
    // in between could end the test run.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
    // the soft one again without special rights. Child processes inherit the lowered limit through
    // fork and exec.
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  // A copy would put the old limit back when it is destroyed, while the original still counts on
  // the lowered one.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// Gives each test its own folder and one dictionary path in it, since the test framework builds a
// new fixture object for each test. A test calls Create first, edits through Run, and then
// compares either look-up output or the raw bytes of the file. ExpectSound lets the tool itself
// judge the structure, which the look-up output alone would not show.
class EditCommands : public ::testing::Test {
 protected:
  // A fresh dictionary made by the tool itself.
  void Create(const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments{"create", dict()};
    // The options follow the path, which the tool accepts because an option may stand anywhere
    // before a "--". A failed assertion here ends Create, not the test that called it.
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ToolRun r = RunTool(arguments);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  ToolRun Run(const std::string& command, std::vector<std::string> operands) {
    // The command and the path go in front of what the test passes, so operands holds just the
    // word and its texts. A test that needs --raw before the command, or another path, calls
    // RunTool itself.
    operands.insert(operands.begin(), {command, dict()});
    return RunTool(operands);
  }
  void ExpectSound() const {
    // Both output streams go into the failure message, so that the finding is visible whichever
    // stream carries it.
    const ToolRun r = RunTool({"check", dict()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  }
  // Taken before and after a refused edit: equal bytes prove more than equal look-ups, as they
  // also cover the header, the index and unused space.
  std::string Contents() const { return test::ReadBytes(dict()); }
  std::string dict() const { return dir_.File("words.dic"); }
  // Only builds the path; the file need not exist, which the test with a missing dictionary relies
  // on.
  std::string file(const char* name) const { return dir_.File(name); }

 private:
  test::TempDir dir_;
};

TEST_F(EditCommands, CreateThenAddThenLookUp) {
  Create();
  const ToolRun apple = Run("add", {"apple", "りんご", "I like apples."});
  EXPECT_EQ(apple.exitCode, 0) << apple.err;
  EXPECT_EQ(apple.out, "added \"apple\" to " + dict() + "\n");
  EXPECT_EQ(apple.err, "");
  EXPECT_EQ(Run("add", {"bank", "銀行"}).exitCode, 0);

  // A look-up goes on past the exact match to the headwords after it, so bank appears too, with a
  // blank where the star would be.
  EXPECT_EQ(RunTool({"lookup", "apple", dict()}).out, "*apple りんご\n bank 銀行\n");
  EXPECT_EQ(RunTool({"show", "apple", dict()}).out, "[単語]\napple\n[意味]\nりんご\n[例]\nI like apples.\n");
  // Without an example the heading is still printed, followed by an empty line.
  EXPECT_EQ(RunTool({"show", "bank", dict()}).out, "[単語]\nbank\n[意味]\n銀行\n[例]\n\n");
  const ToolRun check = RunTool({"check", dict()});
  EXPECT_EQ(check.exitCode, 0) << check.out;
  EXPECT_EQ(check.out, "ok: 2 entries in 1 block of 1024 bytes\n");
}

TEST_F(EditCommands, ManyAdditionsSplitBlocksAndKeepTheFileSound) {
  // The words and translations alone come to 40 x 7 = 280 bytes, so they cannot share one block of
  // 64 bytes and the additions must make new ones.
  Create({"--block-size", "64"});
  for (int i = 0; i < 40; ++i) {
    // Added out of order, so that entries go to the front, middle and end.
    const std::string word = "w" + std::to_string((i * 17) % 40 + 10);
    ASSERT_EQ(Run("add", {word, "t" + word}).exitCode, 0) << word;
  }
  // Two look-ups of 20 lines together cover all 40 entries. "w" itself is no headword, so the
  // first list has no star; w30 is one, so the second begins with it.
  EXPECT_EQ(RunTool({"lookup", "-n", "20", "w", dict()}).out, ListLines(10, 30, false));
  EXPECT_EQ(RunTool({"lookup", "-n", "20", "w30", dict()}).out, ListLines(30, 50, true));
  ExpectSound();
}

TEST_F(EditCommands, EditsWorkInTheOlderAndTheScaledHeaders) {
  for (const char* version : {"0", "0x0300"}) {
    // The second round uses the same path, so the dictionary of the first round has to go before
    // create runs again.
    std::filesystem::remove(dict());
    Create({"--version", version, "--block-size", "64"});
    for (const char* word : {"cat", "dog", "bird", "ant"}) ASSERT_EQ(Run("add", {word, "x"}).exitCode, 0) << word;
    ASSERT_EQ(Run("delete", {"dog"}).exitCode, 0);
    // "a" is no headword, so the list starts at the next one, ant, and has no star. The words were
    // added out of order, and they come back sorted and without dog.
    EXPECT_EQ(RunTool({"lookup", "a", dict()}).out, " ant x\n bird x\n cat x\n") << version;
    const ToolRun check = RunTool({"check", dict()});
    EXPECT_EQ(check.exitCode, 0) << version << check.out << check.err;
    // Searching backwards from position 0 tests for a prefix. The number of blocks is left open,
    // because it depends on how the small blocks were split.
    EXPECT_EQ(check.out.rfind("ok: 3 entries in ", 0), 0u) << version << check.out;
  }
}

TEST_F(EditCommands, DeleteRemovesTheNewestEntryOfTheWord) {
  Create();
  Run("add", {"bank", "銀行"});
  Run("add", {"bank", "土手"});  // goes in front of the first
  const ToolRun deleted = Run("delete", {"bank"});
  EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
  EXPECT_EQ(deleted.out, "deleted \"bank\" from " + dict() + "\n");
  // One delete takes one entry: the later translation is gone and the earlier one with the same
  // headword remains.
  EXPECT_EQ(RunTool({"lookup", "bank", dict()}).out, "*bank 銀行\n");
  EXPECT_EQ(Run("delete", {"bank"}).exitCode, 0);
  // The second delete takes the last entry. A dictionary left without entries must still pass the
  // check below.
  EXPECT_EQ(RunTool({"lookup", "bank", dict()}).out, "");
  ExpectSound();
}

TEST_F(EditCommands, ModifyReplacesTranslationAndExample) {
  Create();
  Run("add", {"bank", "銀行", "a bank account"});
  // No example is given, so the old one must go as well: the whole entry is replaced, not just the
  // fields that were named.
  const ToolRun modified = Run("modify", {"bank", "土手"});
  EXPECT_EQ(modified.exitCode, 0) << modified.err;
  EXPECT_EQ(modified.out, "modified \"bank\" in " + dict() + "\n");
  EXPECT_EQ(RunTool({"show", "bank", dict()}).out, "[単語]\nbank\n[意味]\n土手\n[例]\n\n");
  EXPECT_EQ(Run("modify", {"bank", "土手", "the river bank"}).exitCode, 0);
  EXPECT_EQ(RunTool({"show", "bank", dict()}).out, "[単語]\nbank\n[意味]\n土手\n[例]\nthe river bank\n");
  ExpectSound();
}

TEST_F(EditCommands, DeletingAWordThatIsNotThereChangesNothingAndExitsOne) {
  Create();
  Run("add", {"apple", "りんご"});
  const std::string before = Contents();
  const ToolRun r = Run("delete", {"pear"});
  // Exit code 1 comes here with a message on standard output and nothing on standard error, unlike
  // a refused edit, which writes to standard error.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "\"pear\" is not in " + dict() + "; nothing was changed\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(Contents() == before);
}

TEST_F(EditCommands, ModifyingAWordThatIsNotThereAddsIt) {
  Create();
  Run("add", {"apple", "りんご"});
  const ToolRun r = Run("modify", {"pear", "なし"});
  // Adding instead of modifying counts as success; only the message tells the two apart.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "\"pear\" was not in " + dict() + "; it was added\n");
  EXPECT_EQ(RunTool({"lookup", "apple", dict()}).out, "*apple りんご\n pear なし\n");
  ExpectSound();
}

TEST_F(EditCommands, AnEditTheDictionaryRefusesExitsOneAndLeavesTheFile) {
  Create({"--block-size", "64"});
  Run("add", {"apple", "りんご"});
  const std::string before = Contents();
  // With "pear" the text alone is 4 + 60 = 64 bytes and with "apple" 65, so nothing is left in the
  // block for whatever else it has to hold.
  const std::string tooLarge(60, 't');  // no 64-byte block holds it
  struct Case {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"add", dict(), "pear", tooLarge}, "too large"},
      {{"modify", dict(), "apple", tooLarge}, "too large"},  // the deleted entry comes back
  };
  // Both cases run on the same file, so the second also starts from the bytes the first had to
  // leave alone.
  for (const Case& c : cases) {
    const ToolRun r = RunTool(c.arguments);
    EXPECT_EQ(r.exitCode, 1) << c.arguments[0];
    EXPECT_EQ(r.out, "") << c.arguments[0];
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(dict() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(Contents() == before) << c.arguments[0];
  }
  // Apple must still be found after its failed modify, with the translation it had before.
  EXPECT_EQ(RunTool({"lookup", "apple", dict()}).out, "*apple りんご\n");
}

TEST_F(EditCommands, AFullIndexRefusesTheFirstBlock) {
  // The new dictionary has no entries, so the first add needs an index entry for a new block, and
  // an index this small cannot take even one.
  Create({"--index-size", "3"});
  const std::string before = Contents();
  const ToolRun r = Run("add", {"apple", "りんご"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no room"), std::string::npos) << r.err;
  EXPECT_TRUE(Contents() == before);
}

TEST_F(EditCommands, AWriteThatFailsExitsTwoAndLeavesTheFile) {
  Create();
  const std::string before = Contents();
  ToolRun r;
  {
    // The first entry goes into a new block past the end of the file.
    const FileSizeLimit limit(before.size());
    r = Run("add", {"apple", "りんご"});
  }
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(IsOneLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("was left as it was"), std::string::npos) << r.err;
  EXPECT_TRUE(Contents() == before);
  ExpectSound();
}

// Cut short by another program, the file is no longer edited: every edit
// names the damage and the repair, and the file keeps its bytes.
TEST_F(EditCommands, AFileCutShortRefusesEveryEdit) {
  Create();
  // The translations alone are 40 x 60 = 2400 bytes, more than two blocks of the default 1024, so
  // the file has several blocks.
  for (int n = 0; n < 40; ++n) ASSERT_EQ(Run("add", {"w" + std::to_string(n), std::string(60, 'x')}).exitCode, 0);
  const std::string whole = Contents();
  // One missing byte is enough: the block at the end of the file is no longer whole.
  test::WriteBytes(dict(), whole.substr(0, whole.size() - 1));
  const std::string before = Contents();
  for (const char* command : {"add", "delete", "modify"}) {
    // The word w1 was added above, so a delete or modify cannot be turned away for want of the
    // word.
    const ToolRun r = RunTool(EditArguments(command, dict(), "w1"));
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find("index is damaged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not whole in the file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("quildo-tool repair"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(Contents() == before);
}

TEST_F(EditCommands, TheWordMustSortAfterASingleBlank) {
  Create();
  const std::string before = Contents();
  // None of these sorts after a blank, which is 0x20: the empty word comes before it, the second
  // word equals it, and 0x1F is one below.
  for (const char* word : {"", " ", "\x1F"}) {
    for (const char* command : {"add", "delete", "modify"}) {
      const ToolRun r = RunTool(EditArguments(command, dict(), word));
      EXPECT_EQ(r.exitCode, 2) << command << " \"" << word << "\"";
      EXPECT_TRUE(IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find("single blank"), std::string::npos) << r.err;
    }
  }
  EXPECT_TRUE(Contents() == before);
  // A blank followed by more sorts after the blank alone.
  for (const char* word : {" a", "!"}) EXPECT_EQ(Run("add", {word, "x"}).exitCode, 0) << word;
  // Each line starts with the mark column, so the first has two blanks: one for the missing star
  // and one that belongs to the word " a". The empty look-up word starts the list at the first
  // headword.
  EXPECT_EQ(RunTool({"lookup", "-n", "2", "", dict()}).out, "  a x\n ! x\n");
}

TEST_F(EditCommands, TextsOver254BytesInCp932AreRefusedNeverCut) {
  Create();
  const std::string before = Contents();
  const std::string a254(254, 'a');
  const std::string a255(255, 'a');
  // The limit counts CP932 bytes, not UTF-8 bytes or characters. In the last case 127 kana of two
  // bytes and one letter make 255, one too many.
  struct Case {
    std::vector<std::string> operands;
    std::string says;
  } refused[] = {
      {{a255, "x"}, "the word is 255 bytes"},
      {{"w", a255}, "the translation is 255 bytes"},
      {{"w", "x", a255}, "the example is 255 bytes"},
      {{"w", "x", Repeat("あ", 127) + "a"}, "the example is 255 bytes"},  // 382 bytes of UTF-8
  };
  for (const Case& c : refused) {
    const ToolRun r = Run("add", c.operands);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Modify would add a missing word, so the same limit must hold on that path.
  EXPECT_EQ(Run("modify", {"w", a255}).exitCode, 2);
  EXPECT_TRUE(Contents() == before);
  // 254 bytes fit; 255 bytes of UTF-8 that are 254 in CP932 fit as well.
  EXPECT_EQ(Run("add", {a254, a254, a254}).exitCode, 0);
  // The kana takes two bytes in CP932 and three in UTF-8: 252 + 2 = 254 is accepted although the
  // argument is 255 bytes long.
  EXPECT_EQ(Run("add", {"kana", std::string(252, 'a') + "ネ"}).exitCode, 0);
  EXPECT_EQ(RunTool({"lookup", "-n", "1", "kana", dict()}).out, "*kana " + std::string(252, 'a') + "ネ\n");
  ExpectSound();
}

TEST_F(EditCommands, TextThatCp932CannotHoldIsRefused) {
  Create();
  const std::string before = Contents();
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
  const std::vector<std::vector<std::string>> cases = {
      {"add", dict(), smile, "x"}, {"add", dict(), "w", "x" + smile}, {"add", dict(), "w", "x", smile},
      {"delete", dict(), smile},   {"add", dict(), "w", "\xFF"},  // no UTF-8 at all
  };
  for (const auto& arguments : cases) {
    const ToolRun r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
  }
  EXPECT_NE(RunTool(cases[1]).err.find("U+1F600"), std::string::npos);
  EXPECT_TRUE(Contents() == before);
}

TEST_F(EditCommands, RawTakesTheExactBytes) {
  Create();
  const ToolRun added = RunTool({"--raw", "add", dict(), kNekoCp932, "\x94\x4C"});  // ねこ 猫
  EXPECT_EQ(added.exitCode, 0) << added.err;
  // With --raw the word is echoed in the bytes it was given, and the line ends in CR LF instead of
  // LF.
  EXPECT_EQ(added.out, "added \"" + kNekoCp932 + "\" to " + dict() + "\r\n");
  // This look-up runs without --raw and converts its word from UTF-8. Finding the entry shows that
  // the raw bytes were stored unchanged as CP932.
  EXPECT_EQ(RunTool({"lookup", "ねこ", dict()}).out, "*ねこ 猫\n");
  EXPECT_EQ(RunTool({"--raw", "delete", dict(), kNekoCp932}).exitCode, 0);
  EXPECT_EQ(RunTool({"lookup", "ねこ", dict()}).out, "");
}

TEST_F(EditCommands, ADictionaryThatCannotBeEditedIsNamedWithTheReason) {
  test::DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(0, "b");  // two index entries for one block
  image.SetBlock(0, test::PackEntries({{"a", "x", ""}, {"b", "y", ""}}));
  image.WriteTo(dict());
  const std::string before = Contents();
  for (const char* command : {"add", "delete", "modify"}) {
    const ToolRun r = RunTool(EditArguments(command, dict(), "a"));
    EXPECT_EQ(r.exitCode, 1) << command;
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(dict() + ": cannot be edited: two index entries name block 0"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(Contents() == before);
}

TEST_F(EditCommands, AFileThatIsNoDictionaryExitsTwo) {
  // 100 bytes are fewer than the header takes, so this file fails before any index or block is
  // read.
  test::WriteBytes(file("short.dic"), std::string(100, '\0'));
  for (const std::string& path : {file("missing.dic"), file("short.dic")}) {
    for (const char* command : {"add", "delete", "modify"}) {
      const std::vector<std::string> arguments = EditArguments(command, path, "a");
      const ToolRun r = RunTool(arguments);
      EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(IsOneLine(r.err)) << r.err;
      EXPECT_NE(r.err.find(path + ": "), std::string::npos) << r.err;
    }
  }
  // An edit must not create the dictionary it was asked to change; that is left to create.
  EXPECT_FALSE(std::filesystem::exists(file("missing.dic")));
}

TEST_F(EditCommands, WrongOperandCountsAreBadUsage) {
  Create();
  const std::vector<std::vector<std::string>> cases = {
      {"add", dict(), "w"},         {"add", dict(), "w", "t", "e", "extra"},
      {"modify", dict(), "w"},      {"delete", dict()},
      {"delete", dict(), "w", "t"}, {"add", "--block-size", "64", dict(), "w", "t"},
  };
  for (const auto& arguments : cases) {
    const ToolRun r = RunTool(arguments);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_NE(r.err.find("usage: quildo-tool"), std::string::npos) << r.err;
  }
}

// Every command reads its arguments one way: until "--", a word that begins
// with "-" is an option wherever it stands; after it, an operand.
TEST_F(EditCommands, DoubleDashAloneMakesADashWordAnOperand) {
  Create();
  const std::string before = Contents();
  for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{{"add", "-x", dict(), "t"},
                                                                                       {"add", dict(), "-y", "z"},
                                                                                       {"add", dict(), "w", "-t"},
                                                                                       {"modify", dict(), "-y", "z"},
                                                                                       {"delete", dict(), "-y"}}) {
    const ToolRun r = RunTool(refused);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(refused);
    EXPECT_NE(r.err.find("unknown option \"-"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"--\" before the operands"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Contents(), before);

  EXPECT_EQ(RunTool({"add", dict(), "--", "-x", "-t"}).exitCode, 0);
  EXPECT_EQ(RunTool({"add", "--", dict(), "-y", "--"}).exitCode, 0);
  EXPECT_EQ(RunTool({"lookup", "--", "-x", dict()}).out, "*-x -t\n -y --\n");
  EXPECT_EQ(RunTool({"modify", dict(), "--", "-y", "-u"}).exitCode, 0);
  EXPECT_EQ(RunTool({"delete", dict(), "--", "-x"}).exitCode, 0);
  EXPECT_EQ(RunTool({"lookup", "-n", "5", "--", "-", dict()}).out, " -y -u\n");
  // Options may also follow operands, for every command alike.
  EXPECT_EQ(RunTool({"lookup", "-", dict(), "-n", "0"}).out, "");
  ExpectSound();
}

TEST(EditCommandHelp, DescribesTheCommandsAndTheirOptions) {
  const ToolRun r = RunTool({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* item : {"add DICT WORD TRANSLATION [EXAMPLE]", "delete DICT WORD", "modify DICT WORD", "create DICT",
                           "import DICT [SOURCE]", "export DICT [TSV]", "--from K", "--report FILE", "--version V",
                           "--block-size B", "--index-size I", "--input-encoding E"}) {
    EXPECT_NE(r.out.find(item), std::string::npos) << item;
  }
  EXPECT_EQ(RunTool({"import", "--help"}).exitCode, 0);
}

}  // namespace
}  // namespace quildo
