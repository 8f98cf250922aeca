// Two openers of one file: each sees what the other wrote, edits of the
// two never overwrite each other, a replaced file is opened again by its
// name, and a file that became unusable says why.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dict/check.h"
#include "dict/editable_dictionary.h"
#include "dict/lock_hold.h"
#include "dict/rollback_journal.h"
#include "edit_model_support.h"
#include "support/temp_dir.h"

namespace quildo {
namespace {

// Blocks of 64 bytes keep 62 for entries beside the end mark, so the three 11-byte entries of the
// fixture ("bb" plus "t-bb" plus 5) share one block. The fixed index of 2048 bytes leaves room to
// name the blocks that later splits add.
std::string SmallDictionary(const std::vector<std::string>& words) {
  std::vector<BuildEntry> entries;
  for (const std::string& w : words) entries.push_back(test::MakeBuildEntry(w, "t-" + w));
  BuildOptions options;
  options.BlockSize = 64;
  options.IndexSize = 2048;
  return test::BuiltBytes(entries, options);
}

// Past the time within which look-ups share one check of the file.
bool Follow(Dictionary& dict) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const UntimedHold hold(dict.Lock());
  return dict.FollowFile();
}

// The headwords a fresh look-up from the start lists, after following the file.
std::vector<std::string> Listed(Dictionary& dict) {
  Follow(dict);
  std::vector<std::string> words;
  // The empty key starts at the lowest headword, and 1000 lies far above the 43 words of the
  // largest list here. Translations are dropped, so comparing lists does not show a modified one.
  for (const test::ModelEntry& e : test::ReadEntries(dict, "", 1000)) words.push_back(e.Word);
  return words;
}

// Unlike EditFixture, no header or index write-back follows: the tests expect the other openers to
// see the edit as soon as ApplyEdit returns.
EditResult Add(EditableDictionary& dict, const std::string& word) {
  return dict.ApplyEdit({EditKind::Add, Text(word), Text("t-" + word), Text()});
}

// Members are destroyed in reverse order, so the dictionaries go before dir_; path_ must follow
// dir_ because its initializer uses it.
class TwoOpeners : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes(path_, SmallDictionary({"bb", "dd", "ff"}));
    first_.Init(Text(path_));
    second_.Init(Text(path_));
    reader_.Init(Text(path_));
    ASSERT_TRUE(first_.Editable() && second_.Editable());
  }

  test::TempDir dir_;
  const std::string path_ = dir_.File("shared.dic");
  EditableDictionary first_;
  EditableDictionary second_;
  Dictionary reader_;
};

TEST_F(TwoOpeners, EditsOfEitherBuildOnTheOthers) {
  // Enough words to split blocks, so that index and header change too.
  std::vector<std::string> expected = {"bb", "dd", "ff"};
  for (int i = 0; i < 40; ++i) {
    const std::string word = "w" + std::to_string(100 + i);
    ASSERT_EQ(Add(i % 2 == 0 ? first_ : second_, word).Outcome, EditOutcome::Added) << word;
    expected.push_back(word);
  }
  ASSERT_EQ(second_.ApplyEdit({EditKind::Delete, Text("dd"), Text(), Text()}).Outcome, EditOutcome::Deleted);
  ASSERT_EQ(first_.ApplyEdit({EditKind::Modify, Text("w101"), Text("changed"), Text()}).Outcome, EditOutcome::Modified);
  std::erase(expected, "dd");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Listed(reader_), expected);
  EXPECT_EQ(Listed(first_), expected);
  const CheckReport report = CheckDictionary(reader_);
  EXPECT_TRUE(report.Ok()) << test::DescribeCheck(report);
}

TEST_F(TwoOpeners, AReaderFollowsAChangeAndMovesItsGeneration) {
  EXPECT_EQ(Listed(reader_), (std::vector<std::string>{"bb", "dd", "ff"}));
  // Taken after a listing has brought the reader up to date, so a later difference comes from the
  // edit alone.
  const std::uint32_t generation = reader_.Generation();
  ASSERT_EQ(Add(first_, "cc").Outcome, EditOutcome::Added);
  EXPECT_TRUE(Follow(reader_));
  EXPECT_NE(reader_.Generation(), generation);
  EXPECT_EQ(Listed(reader_), (std::vector<std::string>{"bb", "cc", "dd", "ff"}));
}

TEST_F(TwoOpeners, AFileReplacedUnderItsNameIsOpenedAgain) {
  const std::string other = dir_.File("other.dic");
  test::WriteBytes(other, SmallDictionary({"xx", "yy"}));
  // The rename gives the name to another file while handles already open still refer to the old
  // one.
  ASSERT_EQ(std::rename(other.c_str(), path_.c_str()), 0);
  EXPECT_EQ(Listed(reader_), (std::vector<std::string>{"xx", "yy"}));
  // The editor edits the file the name now names, not the one it opened.
  ASSERT_EQ(Add(first_, "zz").Outcome, EditOutcome::Added);
  EXPECT_EQ(Listed(reader_), (std::vector<std::string>{"xx", "yy", "zz"}));
}

TEST_F(TwoOpeners, AFileThatBecameUnusableSaysWhy) {
  // The header takes 256 bytes, so a cut at 100 falls inside it.
  std::filesystem::resize_file(path_, 100);
  // Listing also follows the file, which must happen before Status can report the new fault.
  EXPECT_TRUE(Listed(reader_).empty());
  EXPECT_EQ(reader_.Status().Fault, DictionaryFault::HeaderUnreadable);
  const EditResult refused = Add(first_, "cc");
  EXPECT_EQ(refused.Outcome, EditOutcome::NotEditable);
  EXPECT_EQ(refused.Refusal.Blocker, EditBlocker::NotUsable);
  std::filesystem::remove(path_);
  EXPECT_TRUE(Listed(reader_).empty());
  EXPECT_EQ(reader_.Status().Fault, DictionaryFault::CannotOpen);
  EXPECT_EQ(reader_.Status().Error, ENOENT);
  EXPECT_EQ(Add(first_, "cc").Outcome, EditOutcome::NotEditable);
  // A refused edit must not create the file anew.
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(TwoOpeners, AnEditWaitsForTheLockOfAnotherOpenerAndGivesUpInTime) {
  os::File holder;
  ASSERT_EQ(holder.Open(path_, os::FileAccess::ReadWrite), 0);
  ASSERT_EQ(holder.LockWhole(os::LockKind::Exclusive, std::chrono::milliseconds(0)), 0);
  const std::string before = test::ReadBytes(path_);
  // A short wait bounds the test, since the lock is held throughout the attempt.
  first_.SetLockWait(std::chrono::milliseconds(100));
  const EditResult result = Add(first_, "cc");
  EXPECT_EQ(result.Outcome, EditOutcome::LockTimeout);
  EXPECT_EQ(result.Value, kHeldByAnotherProgram);
  EXPECT_NE(DescribeEditResult(result).find("another program"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(path_), before);
  holder.UnlockWhole();
  // The same opener succeeds once the lock is free, so a timeout leaves it usable.
  EXPECT_EQ(Add(first_, "cc").Outcome, EditOutcome::Added);
}

}  // namespace
}  // namespace quildo
