// The desktop program run as a process under a virtual X server, driven
// with real keys, on a dictionary it holds editable while quildo-tool edits
// the same file: the window's own edit keeps everything the other program
// added. Skipped where xvfb-run or xdotool are not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "dict/entry_reader.h"
#include "dict/rollback_journal.h"
#include "support/build_paths.h"
#include "support/interrupted_edit.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"
#include "tools/tool_runner.h"

namespace quildo {
namespace {

// Starts the program, looks a new word up in the window, lets quildo-tool
// add words meanwhile, then adds the word with a meaning through the
// window's add dialog (Ctrl+Shift+N), and ends the program with Ctrl+Q. A start-up notice, when the test expects one,
// is answered first. Prints "notice" when there was one.
constexpr const char* kDriver = R"(
start_program
if [ "$notice" = yes ]; then
  box=$(find 'QUILDO起動条件')
  [ -n "$box" ] && echo notice && xdotool windowfocus --sync "$box" key Return
fi
main=$(find '^QUILDO 2.2$')
# Enter looks the word up, which reads the file as it is now.
xdotool windowfocus --sync "$main" type --delay 5 windowword
xdotool key Return
wait_idle
i=0
while [ $i -lt 30 ]; do "$tool" add "$dict" tool$i "from the tool" >/dev/null || echo "tool failed $i"; i=$((i + 1)); done
# The add dialog starts with the word looked up last; Tab moves on to the
# meaning, Shift+Tab back to the word, where Enter is the OK button.
xdotool windowfocus --sync "$main" key ctrl+shift+n
dialog=$(find '単語の追加')
if [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog" key Tab type --delay 5 'from the window'
  xdotool key shift+Tab Return
fi
n=0
while xdotool search --onlyvisible --name '単語の追加' >/dev/null 2>&1 && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
quit_program "$main"
)";

// Looks "zeta" up, goes into the list with Tab (past the button), up from
// the line below the list to the second zeta, changes its meaning and types
// an example of two lines with Enter, then confirms from the word field.
constexpr const char* kChosenLineDriver = R"(
start_program
main=$(find '^QUILDO 2.2$')
xdotool windowfocus --sync "$main" type --delay 5 zeta
xdotool key Return
wait_idle
xdotool key Tab Tab ctrl+End Up Up
wait_idle
xdotool key ctrl+shift+c
dialog=$(find '単語の修正')
if [ -n "$dialog" ]; then
  xdotool windowfocus --sync "$dialog" key Tab ctrl+a type --delay 5 'changed'
  xdotool key Tab type --delay 5 'ab'
  xdotool key Return type --delay 5 'cd'
  xdotool key shift+Tab shift+Tab Return
fi
n=0
while xdotool search --onlyvisible --name '単語の修正' >/dev/null 2>&1 && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
quit_program "$main"
)";

class WindowEditProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CanDriveWindows()) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
    const test::ToolRun made = test::RunTool({"create", "--block-size", "256", dict_});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ASSERT_EQ(test::RunTool({"add", dict_, "belly", "onaka"}).exitCode, 0);
    // The program's configuration lies beside it: the sample, then the
    // dictionary to edit.
    std::ofstream config(dir_.File("QUILDO.CFG"), std::ios::binary);
    config << "5\r\n0\r\n0 0 0 0\r\n" << test::SamplesDir() << "/english-japanese.dic\r\n!" << dict_ << "\r\n";
  }

  std::string Drive(bool notice) {
    const std::string settings =
        "tool=" + test::BinDir() + "/quildo-tool dict=" + dict_ + " notice=" + (notice ? "yes" : "no") + "\n";
    return test::RunWindowScript(dir_.path(), program_, settings + kDriver);
  }

  // Starts the program, answers its start-up notice and ends it with
  // Ctrl+Q; prints "notice" when there was one.
  std::string StartAndQuit() {
    return test::RunWindowScript(dir_.path(), program_, R"sh(
start_program
box=$(find 'QUILDO起動条件')
[ -n "$box" ] && echo notice && xdotool windowfocus --sync "$box" key Return
quit_program "$(find '^QUILDO 2.2$')"
)sh");
  }

  ::testing::AssertionResult HoldsEveryWord() {
    Dictionary dict;
    dict.Init(Text(dict_));
    EntryReader entries(dict, Text());
    std::set<std::string> words;
    ResultEntry e;
    while (entries.Next(e)) {
      words.insert(e.Word.str());
      if (e.Word == Text("windowword") && e.Translation != Text("from the window")) {
        return ::testing::AssertionFailure() << "the window's word means \"" << e.Translation.str() << '"';
      }
    }
    std::set<std::string> expected = {"belly", "windowword"};
    for (int i = 0; i < 30; ++i) expected.insert("tool" + std::to_string(i));
    if (words == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << words.size() << " words instead of " << expected.size();
  }

  test::TempDir dir_;
  std::string program_;
  const std::string dict_ = dir_.File("edit.dic");
};

TEST_F(WindowEditProcess, AnEditInTheWindowKeepsWhatAnotherProgramAdded) {
  const std::string out = Drive(false);
  EXPECT_EQ(out.find("tool failed"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
  EXPECT_TRUE(HoldsEveryWord()) << out;
  const test::ToolRun check = test::RunTool({"check", dict_});
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Of two equal words the one whose line the user moved to is changed, and
// Enter in the example is stored as CR LF.
TEST_F(WindowEditProcess, TheLineChosenWithTheKeysIsTheOneChanged) {
  for (const char* meaning : {"first", "second"}) ASSERT_EQ(test::RunTool({"add", dict_, "zeta", meaning}).exitCode, 0);
  const std::string out = test::RunWindowScript(dir_.path(), program_, kChosenLineDriver);
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
  Dictionary dict;
  dict.Init(Text(dict_));
  EntryReader entries(dict, Text("zeta"));
  std::vector<std::string> zetas;
  ResultEntry e;
  while (entries.Next(e) && e.Word == Text("zeta")) {
    entries.FetchExample(e);
    zetas.push_back(e.Translation.str() + "|" + (e.ExtType != 0 ? e.Example.str() : ""));
  }
  EXPECT_EQ(zetas, (std::vector<std::string>{"changed|ab\r\ncd", "second|"})) << out;
}

// An edit cut short in the middle of its commit (a header changed, its
// journal beside it): the window tells at start-up and works on the file
// as it was.
TEST_F(WindowEditProcess, AnInterruptedEditIsToldAtStartUpAndRolledBack) {
  std::string header = test::ReadBytes(dict_).substr(0, 257);
  header[0xA0] = 7;  // the entry count as the interrupted edit left it
  test::LeaveInterruptedEdit(dict_, {test::WriteOf(0, header)});
  const std::string out = Drive(true);
  EXPECT_NE(out.find("notice"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(JournalPathOf(dict_)));
  EXPECT_TRUE(HoldsEveryWord()) << out;
  const test::ToolRun check = test::RunTool({"check", dict_});
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

// The journal of another file's interrupted edit copied beside the
// dictionary: never applied, set aside and told at start-up, and the file
// is not edited while it stands there.
TEST_F(WindowEditProcess, AJournalOfAnotherFileIsToldAtStartUpAndNeverApplied) {
  const std::string other = dir_.File("other.dic");
  std::filesystem::copy_file(dict_, other);
  std::string header = test::ReadBytes(other).substr(0, 257);
  header[0xA0] = 7;
  test::LeaveInterruptedEdit(other, {test::WriteOf(0, header)});
  std::filesystem::copy_file(JournalPathOf(other), JournalPathOf(dict_));
  const std::string before = test::ReadBytes(dict_);

  const std::string out = StartAndQuit();
  EXPECT_NE(out.find("notice"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
  const test::ToolRun add = test::RunTool({"add", dict_, "tool", "from the tool"});
  EXPECT_EQ(add.exitCode, 1) << add.err;
  EXPECT_NE(add.err.find("quildo-tool journal --discard " + dict_), std::string::npos) << add.err;
  EXPECT_FALSE(std::filesystem::exists(JournalPathOf(dict_)));
  EXPECT_TRUE(std::filesystem::exists(JournalPathOf(dict_) + ".stale"));
  EXPECT_TRUE(test::ReadBytes(dict_) == before);
}

}  // namespace
}  // namespace quildo
