// quildo-tool's edits cut short and their journals met again under other
// names, beside other files and after failed flushes, run as a user runs
// them: the journal is applied only to the file it was written for, and no
// acknowledged entry is lost.
//
// Kills and failures come from strace's fault injection, so that they hit
// the real program at the real system call.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo {
namespace {

namespace fs = std::filesystem;
using test::RunTool;
using test::ToolRun;

constexpr const char* kStrace = "/usr/bin/strace";

bool StraceWorks() {
  static const bool works =
      fs::exists(kStrace) &&
      test::RunProgramFile(kStrace, {"-o", "/dev/null", "true"}, std::chrono::seconds(20)).exitCode == 0;
  return works;
}

// quildo-tool under strace, with one fault: inject as strace's -e inject
// takes it, on the system call named.
ToolRun RunToolWithFault(const std::string& call, const std::string& inject,
                         const std::vector<std::string>& arguments) {
  // The leak checker of a sanitizer build cannot run under a tracer.
  std::vector<std::string> args = {"-f",
                                   "-qq",
                                   "-o",
                                   "/dev/null",
                                   "-E",
                                   "ASAN_OPTIONS=detect_leaks=0",
                                   "-e",
                                   "trace=" + call,
                                   "-e",
                                   "inject=" + call + ":" + inject,
                                   test::BinDir() + "/quildo-tool"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  return test::RunProgramFile(kStrace, args, std::chrono::seconds(60));
}

// The k-th pwrite of an add never happens and the program dies there. The
// first writes the journal, which is then flushed; the second is the
// dictionary's first.
void KillAddAtWrite(const std::string& dict, const std::string& word, int k) {
  (void)RunToolWithFault("pwrite64", "signal=SIGKILL:when=" + std::to_string(k), {"add", dict, word, "訳"});
}

// Every headword of the file, in order.
std::vector<std::string> Headwords(const std::string& dict) {
  const ToolRun r = RunTool({"export", dict});
  std::vector<std::string> words;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) words.push_back(line.substr(0, line.find('\t')));
  return words;
}

::testing::AssertionResult Sound(const std::string& dict) {
  const ToolRun r = RunTool({"check", dict});
  if (r.exitCode == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << dict << ": " << r.out << r.err;
}

// The words are all in the file (and nothing else).
::testing::AssertionResult Holds(const std::string& dict, std::set<std::string> words) {
  const std::vector<std::string> listed = Headwords(dict);
  if (std::set<std::string>(listed.begin(), listed.end()) == words && listed.size() == words.size()) {
    return ::testing::AssertionSuccess();
  }
  std::string text;
  for (const std::string& w : listed) text += w + " ";
  return ::testing::AssertionFailure() << dict << " holds: " << text;
}

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

class JournalSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  }
  // A new dictionary holding words.
  std::string Make(const std::string& name, const std::set<std::string>& words) {
    const std::string path = dir_.File(name);
    EXPECT_EQ(RunTool({"create", path}).exitCode, 0);
    for (const std::string& w : words) EXPECT_EQ(Add(path, w).exitCode, 0) << w;
    return path;
  }
  static ToolRun Add(const std::string& dict, const std::string& word) { return RunTool({"add", dict, word, "訳"}); }
  std::string File(const std::string& name) const { return dir_.File(name); }

  test::TempDir dir_;
};

const std::set<std::string> kWords = {"apple", "banana", "cherry"};

TEST_F(JournalSafety, AFileWithTwoNamesIsNotEditedAndItsJournalWaitsForItsOwnFile) {
  const std::string a = Make("a.dic", kWords);
  KillAddAtWrite(a, "killed", 3);
  ASSERT_TRUE(fs::exists(a + "-journal"));
  const std::string b = File("b.dic");
  ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);

  // Through the other name the journal is not seen, and the edit would
  // build on the half-written file: refused. Through its own name the
  // journal fits and is rolled back, but the edit is refused all the same.
  const std::string halfWritten = test::ReadBytes(a);
  const ToolRun throughB = Add(b, "grape");
  EXPECT_TRUE(test::ReadBytes(a) == halfWritten);
  const ToolRun throughA = Add(a, "grape");
  EXPECT_TRUE(Contains(throughA.err, "rolled back")) << throughA.err;
  for (const ToolRun& r : {throughB, throughA}) {
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "2 names (hard links)")) << r.err;
    EXPECT_TRUE(Contains(r.err, "edit a copy")) << r.err;
  }
  // Reading is not refused.
  EXPECT_TRUE(Holds(b, kWords));
  EXPECT_TRUE(Sound(b));

  ASSERT_EQ(::unlink(b.c_str()), 0);
  const ToolRun r = Add(a, "grape");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Holds(a, {"apple", "banana", "cherry", "grape"}));
  EXPECT_TRUE(Sound(a));
}

TEST_F(JournalSafety, AnEditThroughASymlinkJournalsBesideTheFileItNames) {
  fs::create_directories(File("real"));
  fs::create_directories(File("other"));
  const std::string real = Make("real/r.dic", kWords);
  const std::string link = File("other/link.dic");
  fs::create_symlink("../real/r.dic", link);

  KillAddAtWrite(link, "killed", 3);  // the journal and the first write are made
  EXPECT_FALSE(fs::exists(link + "-journal"));
  ASSERT_TRUE(fs::exists(real + "-journal"));

  const ToolRun throughReal = Add(real, "date");
  EXPECT_EQ(throughReal.exitCode, 0) << throughReal.err;
  EXPECT_TRUE(Contains(throughReal.err, "rolled back")) << throughReal.err;
  const ToolRun throughLink = Add(link, "elder");
  EXPECT_EQ(throughLink.exitCode, 0) << throughLink.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(Holds(real, {"apple", "banana", "cherry", "date", "elder"}));
  EXPECT_TRUE(Sound(real));
}

// The ways another file comes to stand under the name of a file whose
// journal lies beside it.
enum class Swap { SoundFileMovedOver, NewerCopyMovedOver, NewerCopyWrittenInPlace, JournalCopiedBesideAnother };

struct SwapCase {
  const char* Name;
  Swap How;
};

class StaleJournal : public JournalSafety, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(StaleJournal, IsSetAsideNeverAppliedAndRefusesEditsUntilDiscarded) {
  const std::string k = Make("k.dic", kWords);
  std::string target = k;
  std::set<std::string> held = kWords;
  switch (GetParam().How) {
    case Swap::SoundFileMovedOver: {
      const std::string other = Make("other.dic", {"kiwi", "lemon"});
      KillAddAtWrite(k, "killed", 3);
      fs::rename(other, k);
      held = {"kiwi", "lemon"};
      break;
    }
    case Swap::NewerCopyMovedOver:
    case Swap::NewerCopyWrittenInPlace: {
      const std::string copy = File("copy.dic");
      fs::copy_file(k, copy);
      for (const std::string w : {"fig", "grape"}) ASSERT_EQ(Add(copy, w).exitCode, 0);
      KillAddAtWrite(k, "killed", 3);
      if (GetParam().How == Swap::NewerCopyMovedOver) {
        fs::rename(copy, k);
      } else {
        test::WriteBytes(k, test::ReadBytes(copy));  // the same inode, other bytes
      }
      held = {"apple", "banana", "cherry", "fig", "grape"};
      break;
    }
    case Swap::JournalCopiedBesideAnother: {
      target = Make("m.dic", {"kiwi", "lemon"});
      KillAddAtWrite(k, "killed", 3);
      fs::copy_file(k + "-journal", target + "-journal");
      held = {"kiwi", "lemon"};
      break;
    }
  }
  const std::string before = test::ReadBytes(target);

  const ToolRun add = Add(target, "zucchini");
  EXPECT_EQ(add.exitCode, 1) << add.err;
  EXPECT_TRUE(Contains(add.err, target + "-journal does not belong to the file")) << add.err;
  EXPECT_TRUE(Contains(add.err, "moved to " + target + "-journal.stale")) << add.err;
  EXPECT_TRUE(Contains(add.err, "quildo-tool journal --discard")) << add.err;
  EXPECT_TRUE(test::ReadBytes(target) == before);
  EXPECT_FALSE(fs::exists(target + "-journal"));
  ASSERT_TRUE(fs::exists(target + "-journal.stale"));
  EXPECT_TRUE(Holds(target, held));
  EXPECT_TRUE(Sound(target));

  // Still refused at the next try: the stale journal stands beside it.
  EXPECT_EQ(Add(target, "zucchini").exitCode, 1);
  const ToolRun check = RunTool({"check", target});
  EXPECT_TRUE(Contains(check.err, "edits are refused while " + target + "-journal.stale")) << check.err;
  const ToolRun told = RunTool({"journal", target});
  EXPECT_EQ(told.exitCode, 1) << told.out << told.err;
  EXPECT_TRUE(Contains(told.out, GetParam().How == Swap::NewerCopyWrittenInPlace ? "neither what the edit replaced"
                                                                                 : "written for another file"))
      << told.out;

  const ToolRun discarded = RunTool({"journal", "--discard", target});
  EXPECT_EQ(discarded.exitCode, 0) << discarded.err;
  EXPECT_FALSE(fs::exists(target + "-journal.stale"));
  EXPECT_TRUE(fs::exists(target + "-journal.discarded"));
  EXPECT_EQ(Add(target, "zucchini").exitCode, 0);
  held.insert("zucchini");
  EXPECT_TRUE(Holds(target, held));
  EXPECT_TRUE(Sound(target));
}

INSTANTIATE_TEST_SUITE_P(Swaps, StaleJournal,
                         ::testing::Values(SwapCase{"SoundFileMovedOver", Swap::SoundFileMovedOver},
                                           SwapCase{"NewerCopyMovedOver", Swap::NewerCopyMovedOver},
                                           SwapCase{"NewerCopyWrittenInPlace", Swap::NewerCopyWrittenInPlace},
                                           SwapCase{"JournalCopiedBesideAnother", Swap::JournalCopiedBesideAnother}),
                         [](const auto& tested) { return std::string(tested.param.Name); });

// Every system call of a commit that writes, flushes or removes, in turn,
// on an add that splits a block: the edit is whole or undone, and the next
// edit, through the other name, finds the journal and builds on the file
// as it was.
TEST_F(JournalSafety, AnAddKilledAtEveryStepOfItsCommitIsWholeOrUndoneThroughAnyName) {
  const std::string real = File("r.dic");
  ASSERT_EQ(RunTool({"create", "--block-size", "64", real}).exitCode, 0);
  std::set<std::string> held;
  for (const std::string w : {"ant", "bee", "cat", "dog"}) {
    ASSERT_EQ(Add(real, w).exitCode, 0);
    held.insert(w);
  }
  const std::string link = File("link.dic");
  fs::create_symlink("r.dic", link);
  int kills = 0;
  for (const std::string call : {"pwrite64", "fdatasync", "fsync", "unlink"}) {
    for (int k = 1;; ++k) {
      SCOPED_TRACE(call + " " + std::to_string(k));
      const std::string word = "eel" + std::to_string(kills);
      const std::string name = kills % 2 == 0 ? link : real;
      const ToolRun killed =
          RunToolWithFault(call, "signal=SIGKILL:when=" + std::to_string(k), {"add", name, word, "訳"});
      if (killed.exitCode == 0) {
        held.insert(word);
        break;
      }
      ++kills;
      const std::string next = "fox" + std::to_string(kills);
      const ToolRun r = Add(kills % 2 == 0 ? link : real, next);
      EXPECT_EQ(r.exitCode, 0) << r.err;
      held.insert(next);
      // Killed after its removal of the journal, the add stays whole.
      const std::vector<std::string> listed = Headwords(real);
      if (std::find(listed.begin(), listed.end(), word) != listed.end()) held.insert(word);
      ASSERT_TRUE(Holds(real, held));
      ASSERT_TRUE(Sound(real));
      EXPECT_FALSE(fs::exists(real + "-journal"));
      EXPECT_FALSE(fs::exists(real + "-journal.stale"));
    }
  }
  EXPECT_GE(kills, 6);
}

TEST_F(JournalSafety, AFailedFlushKeepsTheJournalForTheNextOpen) {
  const std::string dict = Make("f.dic", kWords);
  // The journal's flush is the first fdatasync, the dictionary's the second.
  const ToolRun failed = RunToolWithFault("fdatasync", "error=EIO:when=2", {"add", dict, "grape", "訳"});
  EXPECT_EQ(failed.exitCode, 2) << failed.err;
  EXPECT_TRUE(Contains(failed.err, "which its journal undoes at the next open")) << failed.err;
  ASSERT_TRUE(fs::exists(dict + "-journal"));
  EXPECT_TRUE(Holds(dict, kWords));  // read as it was before the edit

  const ToolRun next = Add(dict, "grape");
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_TRUE(Contains(next.err, "rolled back")) << next.err;
  EXPECT_FALSE(fs::exists(dict + "-journal"));
  EXPECT_TRUE(Holds(dict, {"apple", "banana", "cherry", "grape"}));
  EXPECT_TRUE(Sound(dict));
}

TEST_F(JournalSafety, AnEditWhoseJournalRemovalCannotBeFlushedSaysSo) {
  const std::string dict = Make("g.dic", kWords);
  // The folder is flushed once the journal is made and again, twice if need
  // be, once it is removed.
  const ToolRun r = RunToolWithFault("fsync", "error=EIO:when=2+", {"add", dict, "grape", "訳"});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_TRUE(Contains(r.out, "added \"grape\"")) << r.out;
  EXPECT_TRUE(Contains(r.err, "a power cut may still undo it")) << r.err;
  EXPECT_FALSE(fs::exists(dict + "-journal"));
  EXPECT_TRUE(Holds(dict, {"apple", "banana", "cherry", "grape"}));
}

TEST_F(JournalSafety, AJournalThatFailsItsOwnChecksIsKeptAsideNotDeleted) {
  const std::string dict = Make("d.dic", kWords);
  KillAddAtWrite(dict, "killed", 3);
  std::string journal = test::ReadBytes(dict + "-journal");
  journal[journal.size() / 2] = static_cast<char>(journal[journal.size() / 2] ^ 1);
  test::WriteBytes(dict + "-journal", journal);

  const ToolRun r = Add(dict, "grape");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_TRUE(Contains(r.err, "no whole journal of this program")) << r.err;
  EXPECT_TRUE(test::ReadBytes(dict + "-journal.stale") == journal);
  const ToolRun told = RunTool({"journal", dict});
  EXPECT_EQ(told.exitCode, 1);
  EXPECT_TRUE(Contains(told.out, "its checksum, length or layout is wrong")) << told.out;
}

}  // namespace
}  // namespace quildo
