// quildo-tool edits run as several programs at once on one file, killed at
// random moments, and stopped by the file-size limit: every edit that was
// answered as done is in the file afterwards, and check passes. Look-ups
// that run while another program edits the file list only what it held.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dict/dictionary.h"
#include "dict/entry_reader.h"
#include "dict/lock_hold.h"
#include "dict/rollback_journal.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

extern char** environ;

namespace quildo {
namespace {

// Starts a program without waiting for it; its output goes to /dev/null,
// or its errors to errPath when given.
pid_t Start(const std::vector<std::string>& argv, const std::string& errPath = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 1; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Tool() { return test::BinDir() + "/quildo-tool"; }

// Another program that adds the words a10, a11, ... (count of them), each
// with a long meaning, to the front of the dictionary at path, then deletes
// them again: each commit rewrites the index area.
pid_t StartFrontEditor(const std::string& path, int count) {
  const std::string meaning(120, 'm');
  std::ostringstream script;
  script << "for op in add delete; do i=10; while [ $i -lt " << 10 + count << " ]; do "
         << "if [ $op = add ]; then \"$0\" add \"$1\" a$i \"$2\" || exit 1; "
         << "else \"$0\" delete \"$1\" a$i || exit 1; fi; i=$((i + 1)); done; done";
  return Start({"/bin/sh", "-c", script.str(), Tool(), path, meaning});
}

// The headword -> translation pairs of the file, in look-up order, as a
// fresh reader lists them.
std::multimap<std::string, std::string> Entries(const std::string& path) {
  Dictionary dict;
  dict.Init(Text(path));
  EntryReader reader(dict, Text());
  std::multimap<std::string, std::string> entries;
  ResultEntry e;
  while (reader.Next(e)) {
    entries.emplace(e.Word.str(), e.Translation.str());
  }
  return entries;
}

::testing::AssertionResult Checks(const std::string& path) {
  const test::ToolRun run = test::RunTool({"check", path});
  if (run.exitCode == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "check: " << run.out << run.err;
}

class ConcurrentEdits : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Small blocks, so that the edits split blocks and change the index.
    const test::ToolRun made = test::RunTool({"create", "--block-size", "256", path_});
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }

  test::TempDir dir_;
  const std::string path_ = dir_.File("shared.dic");
};

// Each program adds its own words and deletes every third one again; a
// shell loop per program prints the words whose edit answered exit 0.
TEST_P(ConcurrentEdits, ProgramsAddingAndDeletingAtOnceLoseNothing) {
  const int programs = GetParam();
  const int words = programs == 2 ? 40 : 24;
  std::vector<pid_t> pids;
  for (int p = 0; p < programs; ++p) {
    std::ostringstream script;
    script << "i=0; while [ $i -lt " << words << " ]; do w=p" << p << "w$i; "
           << "\"$0\" add \"$1\" $w tr-$w >/dev/null 2>&1 && echo add $w; "
           << "if [ $((i % 3)) -eq 2 ]; then \"$0\" delete \"$1\" $w >/dev/null 2>&1 && echo delete $w; fi; "
           << "i=$((i + 1)); done > \"$2\"";
    pids.push_back(Start({"/bin/sh", "-c", script.str(), Tool(), path_, dir_.File("acked" + std::to_string(p))}));
    ASSERT_GT(pids.back(), 0);
  }
  for (const pid_t pid : pids) EXPECT_EQ(Wait(pid), 0);

  std::set<std::string> present;
  std::set<std::string> deleted;
  std::size_t acknowledged = 0;
  for (int p = 0; p < programs; ++p) {
    std::istringstream acked(test::ReadBytes(dir_.File("acked" + std::to_string(p))));
    std::string op;
    std::string word;
    while (acked >> op >> word) {
      ++acknowledged;
      if (op == "add") present.insert(word);
      if (op == "delete") {
        present.erase(word);
        deleted.insert(word);
      }
    }
  }
  // Every edit waits for the others; none is refused.
  EXPECT_EQ(acknowledged, static_cast<std::size_t>(programs * (words + words / 3)));
  std::set<std::string> found;
  for (const auto& [word, translation] : Entries(path_)) {
    EXPECT_EQ(translation, "tr-" + word);
    found.insert(word);
  }
  EXPECT_EQ(found, present);
  EXPECT_TRUE(Checks(path_));
  EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path_)));
}

INSTANTIATE_TEST_SUITE_P(TwoAndFour, ConcurrentEdits, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "Programs";
                         });

// Additions and modifies killed after a random time: the file checks, each
// word whose addition answered is there, and a word whose modify was cut
// short has its old meaning or its new one.
TEST_F(ConcurrentEdits, AnEditKilledAtARandomMomentLosesNoAnsweredWord) {
  constexpr int kKills = 40;
  std::mt19937 random(20261224);
  std::map<std::string, std::set<std::string>> allowed;  // word -> meanings it may have
  int killed = 0;
  for (int i = 0; i < kKills; ++i) {
    const bool modify = !allowed.empty() && i % 3 == 0;
    const std::string word =
        modify ? std::next(allowed.begin(), random() % allowed.size())->first : "k" + std::to_string(100 + i);
    const std::string meaning = "m" + std::to_string(i);
    const pid_t pid = Start({Tool(), modify ? "modify" : "add", path_, word, meaning});
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
    ::kill(pid, SIGKILL);
    const int code = Wait(pid);
    if (code == 0) {
      allowed[word] = {meaning};
    } else {
      ASSERT_EQ(code, 128 + SIGKILL);
      ++killed;
      if (modify) allowed[word].insert(meaning);
    }
    ASSERT_TRUE(Checks(path_)) << "after edit " << i;
  }
  // An edit past the kill rolls back what was cut short.
  ASSERT_EQ(test::RunTool({"add", path_, "zz", "last"}).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path_)));
  EXPECT_TRUE(Checks(path_));
  const std::multimap<std::string, std::string> entries = Entries(path_);
  for (const auto& [word, meanings] : allowed) {
    const auto [from, to] = entries.equal_range(word);
    ASSERT_EQ(std::distance(from, to), 1) << word;
    EXPECT_TRUE(meanings.count(from->second) != 0) << word << " means " << from->second;
  }
  // Without kills that land, the test would show nothing.
  EXPECT_GT(killed, 0);
  RecordProperty("killed", killed);
}

std::string BackWord(int n) {
  std::string word = std::to_string(n);
  return "w" + std::string(word.size() < 4 ? 4 - word.size() : 0, '0') + word;
}

// The first count headwords a look-up of key lists.
std::vector<std::string> Listed(Dictionary& dict, const std::string& key, std::size_t count) {
  std::vector<std::string> words;
  EntryReader reader(dict, Text(key));
  ResultEntry e;
  while (words.size() < count && reader.Next(e)) words.push_back(e.Word.str());
  return words;
}

// What in the index a reader holds now is not a sorted list of words that
// the file held: the first such slot, or 0.
std::uint16_t FirstStrangeIndexWord(Dictionary& dict, const std::set<std::string>& held) {
  const UntimedHold hold(dict.Lock());
  std::string before;
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) {
    const std::string word(dict.IndexWord(i));
    if (held.count(word) == 0 || word < before) return i;
    before = word;
  }
  return 0;
}

// One program keeps a dictionary open and looks words up while another
// adds entries at its front, one program each, splitting blocks, and
// deletes them again, so that each commit rewrites the index area. The
// look-ups are of words that no edit touches, so that every state of the
// file lists the same for them: the reader, following the file, lists
// exactly those, and its index holds only words that the file held, in
// order, never those of an index half written or moved under it.
TEST_F(ConcurrentEdits, ALookUpWhileAnotherProgramEditsListsWhatTheFileHeld) {
  constexpr int kBackWords = 300;
  constexpr int kFrontWords = 30;
  std::set<std::string> held;
  std::ostringstream tsv;
  for (int n = 0; n < kBackWords; ++n) {
    tsv << BackWord(n) << "\tmeaning of " << BackWord(n) << "\n";
    held.insert(BackWord(n));
  }
  for (int n = 10; n < 10 + kFrontWords; ++n) held.insert("a" + std::to_string(n));
  const std::string path = dir_.File("followed.dic");
  const test::ToolRun imported =
      test::RunTool({"import", "--block-size", "256", "--index-size", "2048", path, "-"}, tsv.str());
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  const pid_t editor = StartFrontEditor(path, kFrontWords);
  ASSERT_GT(editor, 0);

  Dictionary dict;
  dict.Init(Text(path));
  ASSERT_TRUE(dict.Status().Ok());
  int reloads = 0;
  int lookUps = 0;
  int editorStatus = 0;
  std::vector<std::string> faults;
  std::mt19937 random(20270101);
  // Bounded by the editor's 60 commits; the count stops a reader that
  // could not tell the editor ended.
  for (int round = 0; round < 2000000 && ::waitpid(editor, &editorStatus, WNOHANG) == 0; ++round) {
    {
      const LockHold hold(dict.Lock(), dict.LockWait());
      if (dict.FollowFile()) ++reloads;
      if (const std::uint16_t slot = FirstStrangeIndexWord(dict, held); slot != 0 && faults.size() < 5) {
        faults.push_back("index slot " + std::to_string(slot) + ": \"" + std::string(dict.IndexWord(slot)) + "\"");
      }
    }
    const int n = 20 + static_cast<int>(random() % (kBackWords - 30));
    const std::vector<std::string> expected{BackWord(n), BackWord(n + 1), BackWord(n + 2)};
    const std::vector<std::string> listed = Listed(dict, BackWord(n), 3);
    ++lookUps;
    if (listed != expected && faults.size() < 5) {
      faults.push_back(BackWord(n) + " listed " + ::testing::PrintToString(listed));
    }
  }
  ASSERT_TRUE(WIFEXITED(editorStatus)) << "the editor did not end within the reader's rounds";
  EXPECT_EQ(WEXITSTATUS(editorStatus), 0);
  EXPECT_EQ(faults, std::vector<std::string>{});
  // A reader that never saw the file change would show nothing.
  EXPECT_GT(reloads, 0);
  RecordProperty("reloads", reloads);
  RecordProperty("lookUps", lookUps);
  EXPECT_TRUE(Checks(path));
}

// Sixteen threads look words up in one dictionary at once, each with a
// reader of its own, while another program adds entries at its front and
// deletes them again. The look-ups are of words that no edit touches, so
// that every state of the file lists the same for them. All readers first
// stand at their first look-up together: readers that each held the
// dictionary's lock for their whole life could not.
TEST_F(ConcurrentEdits, SixteenThreadsLookUpOneDictionaryWhileAnotherProgramEditsIt) {
  constexpr int kThreads = 16;
  constexpr int kBackWords = 300;
  constexpr int kFrontWords = 20;
  constexpr int kMostRounds = 20000;
  std::ostringstream tsv;
  for (int n = 0; n < kBackWords; ++n) tsv << BackWord(n) << "\tmeaning of " << BackWord(n) << "\n";
  const std::string path = dir_.File("shared-readers.dic");
  const test::ToolRun imported =
      test::RunTool({"import", "--block-size", "256", "--index-size", "2048", path, "-"}, tsv.str());
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  Dictionary dict;
  dict.Init(Text(path));
  ASSERT_TRUE(dict.Status().Ok());
  // Bounds a wait that readers owning the lock for their whole life would
  // never end.
  dict.SetLockWait(std::chrono::seconds(5));

  const pid_t editor = StartFrontEditor(path, kFrontWords);
  ASSERT_GT(editor, 0);

  std::atomic<bool> editorDone{false};
  std::barrier allStanding(kThreads);
  std::mutex faultsMutex;
  std::vector<std::string> faults;
  std::atomic<int> lookUps{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    readers.emplace_back([&, t] {
      std::mt19937 random(20270101 + t);
      for (int round = 0; round < kMostRounds && (round == 0 || !editorDone.load()); ++round) {
        {
          const LockHold hold(dict.Lock(), dict.LockWait());
          if (hold) dict.FollowFile();
        }
        const int n = 20 + static_cast<int>(random() % (kBackWords - 30));
        EntryReader reader(dict, Text(BackWord(n)));
        if (round == 0) allStanding.arrive_and_wait();
        std::vector<std::string> listed;
        ResultEntry e;
        while (listed.size() < 3 && reader.Next(e)) listed.push_back(e.Word.str() + "=" + e.Translation.str());
        lookUps.fetch_add(1);
        std::vector<std::string> expected;
        for (int k = n; k < n + 3; ++k) expected.push_back(BackWord(k) + "=meaning of " + BackWord(k));
        if (listed != expected) {
          const std::lock_guard<std::mutex> hold(faultsMutex);
          if (faults.size() < 5) faults.push_back(BackWord(n) + " listed " + ::testing::PrintToString(listed));
        }
      }
    });
  }
  const int editorStatus = Wait(editor);
  editorDone.store(true);
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(editorStatus, 0);
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_GE(lookUps.load(), kThreads);
  RecordProperty("lookUps", lookUps.load());
  EXPECT_TRUE(Checks(path));
}

// A file-size limit that stops the journal or the dictionary's growth: the
// failure is told, and the file stays byte for byte as it was.
TEST_F(ConcurrentEdits, AWritePastTheFileSizeLimitIsToldAndChangesNothing) {
  std::ostringstream tsv;
  for (int i = 0; i < 60; ++i) tsv << "w" << 100 + i << "\tmeaning of w" << 100 + i << "\n";
  const std::string path = dir_.File("limited.dic");
  const test::ToolRun imported =
      test::RunTool({"import", "--block-size", "256", "--index-size", "768", path, "-"}, tsv.str());
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const std::string before = test::ReadBytes(path);
  // The limit ends the file where it ends now, so that a new block is past it.
  ASSERT_EQ(before.size() % 512, 0u);
  const std::size_t blocks512 = before.size() / 512;
  for (const std::size_t limit : {std::size_t{2}, blocks512}) {
    SCOPED_TRACE("ulimit -f " + std::to_string(limit));
    // A word inside a full block: the addition splits it and grows the file.
    const std::string script = "ulimit -f " + std::to_string(limit) + "; exec \"$0\" add \"$1\" w1305 longer-meaning";
    const std::string errPath = dir_.File("err");
    EXPECT_EQ(Wait(Start({"/bin/sh", "-c", script, Tool(), path}, errPath)), 2);
    const std::string err = test::ReadBytes(errPath);
    EXPECT_NE(err.find("File too large"), std::string::npos) << err;
    EXPECT_NE(err.find("was left as it was"), std::string::npos) << err;
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path)));
  }
  EXPECT_EQ(test::RunTool({"add", path, "w1305", "longer-meaning"}).exitCode, 0);
  EXPECT_TRUE(Checks(path));
}

}  // namespace
}  // namespace quildo
