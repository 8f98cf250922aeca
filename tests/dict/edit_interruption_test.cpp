// An edit cut short after any of its writes must leave a file that reads
// and still holds every entry the edit did not mean to remove; a write
// that fails must be undone to the very bytes the file had.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dict/check.h"
#include "dict/editable_dictionary.h"
#include "dict/rollback_journal.h"
#include "edit_model_support.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "watched_files.h"

namespace quildo {
namespace {

using test::EntryModel;
using test::ModelEntry;

struct FileWrite {
  std::uint32_t Offset = 0;
  std::string Bytes;
};

// Keeps every write in the order the edit makes it.
class RecordingFiles : public test::WatchedFiles {
 public:
  std::vector<FileWrite> Writes;

  os::IoResult WriteFile(const StoredFile& file, std::uint64_t offset, const void* bytes, std::size_t count) override {
    Writes.push_back({static_cast<std::uint32_t>(offset), std::string(static_cast<const char*>(bytes), count)});
    return WatchedFiles::WriteFile(file, offset, bytes, count);
  }
};

enum class FailingCall { Write, Sync };

// Fails the k-th write or flush (counting from 1) with EIO; every other
// call, those of the undo included, goes through.
class FailingFiles : public test::WatchedFiles {
 public:
  FailingFiles(FailingCall which, int k) : which_(which), failAt_(k) {}
  void StopFailing() { failAt_ = 0; }

  os::IoResult WriteFile(const StoredFile& file, std::uint64_t offset, const void* bytes, std::size_t count) override {
    if (which_ == FailingCall::Write && ++calls_ == failAt_) return os::IoResult{0, EIO};
    return WatchedFiles::WriteFile(file, offset, bytes, count);
  }
  int SyncFile(const StoredFile& file) override {
    if (which_ == FailingCall::Sync && ++calls_ == failAt_) return EIO;
    return WatchedFiles::SyncFile(file);
  }

 private:
  FailingCall which_;
  int failAt_;
  int calls_ = 0;
};

// ---- The dictionary every case starts from ----------------------------------

constexpr std::uint16_t kBlockSize = 64;
constexpr std::uint16_t kIndexSize = 128;

struct StartBlock {
  std::uint16_t Number;
  std::vector<test::WordEntry> Entries;
};

// With a free block inside the file, a split reuses its number over stale
// bytes; without one, the new block makes the file grow.
enum class Layout { FreeBlockInside, NoFreeBlock };
constexpr Layout kLayouts[] = {Layout::FreeBlockInside, Layout::NoFreeBlock};

// Block 4 is full to its last byte.
std::vector<StartBlock> StartBlocks(Layout layout) {
  std::vector<StartBlock> blocks = {
      {0, {{"apple", "ringo", ""}, {"apply", "tekiyou", ""}, {"banana", "b1", ""}}},
      {1, {{"carrot", "c1", ""}, {"cherry", "c2", ""}, {"date", "d1", ""}}},
      {2, {{"fig", "f1", ""}}},
      {4, {{"grape", "gggggggg", ""}, {"grape", "g2gggggg", ""}, {"guava", "gu123456", ""}, {"gum", "gum12345", ""}}},
      {5, {{"kiwi", "k1", "kx"}, {"lemon", "l1", ""}}},
  };
  if (layout == Layout::NoFreeBlock) blocks.push_back({3, {{"nut", "n1", ""}, {"orange", "o1", ""}}});
  return blocks;
}

std::string StartBytes(Layout layout) {
  test::DictImage image(0x0100, kBlockSize, kIndexSize);
  std::uint16_t entries = 0;
  for (const StartBlock& b : StartBlocks(layout)) {
    image.AddIndexEntry(b.Number, b.Entries.front().word);
    image.SetBlock(b.Number, test::PackEntries(b.Entries));
    entries = static_cast<std::uint16_t>(entries + b.Entries.size());
  }
  if (layout == Layout::FreeBlockInside) {
    image.SetBlock(3, test::PackEntries({{"stale", "old bytes", ""}, {"zzz", "never indexed", ""}}));
  }
  image.SetEntryCount(entries);
  return image.Bytes();
}

EntryModel StartModel(Layout layout) {
  std::vector<BuildEntry> entries;
  for (const StartBlock& b : StartBlocks(layout)) {
    for (const auto& e : b.Entries) entries.push_back(test::MakeBuildEntry(e.word, e.translation, e.example));
  }
  return EntryModel::FromBuild(entries);
}

const char* LayoutName(Layout layout) {
  return layout == Layout::FreeBlockInside ? "free block inside" : "no free block";
}

// ---- The edits ------------------------------------------------------------

enum class Op { Add, Delete, Modify };

struct EditCase {
  const char* Name;
  Op Kind;
  ModelEntry Entry;
  // The index's first words once the edit is done (with a free block
  // inside), which show that the edit took the path the case is named for.
  std::vector<std::string> Keys;
};

const std::vector<EditCase>& EditCases() {
  static const std::vector<EditCase> cases = {
      {"plain insert", Op::Add, {"avocado", "a2", ""}, {"apple", "carrot", "fig", "grape", "kiwi"}},
      {"insert with a new index key", Op::Add, {"bz", "b2", ""}, {"apple", "bz", "fig", "grape", "kiwi"}},
      {"insert that splits", Op::Add, {"grapefruit", "gf", "ex"}, {"apple", "carrot", "fig", "grape", "guava", "kiwi"}},
      {"delete of a block's first entry", Op::Delete, {"carrot", "", ""}, {"apple", "cherry", "fig", "grape", "kiwi"}},
      {"delete that empties a block", Op::Delete, {"fig", "", ""}, {"apple", "carrot", "grape", "kiwi"}},
      {"modify", Op::Modify, {"cherry", "sakuranbo", "e"}, {"apple", "carrot", "fig", "grape", "kiwi"}},
      {"modify that splits",
       Op::Modify,
       {"guava", "bansakuro-ka", ""},
       {"apple", "carrot", "fig", "grape", "gum", "kiwi"}},
  };
  return cases;
}

EditResult RunEdit(EditableDictionary& dict, const EditCase& c) {
  const Text word(c.Entry.Word);
  switch (c.Kind) {
    case Op::Add:
      return dict.AddEntry(word, Text(c.Entry.Translation), Text(c.Entry.Example));
    case Op::Delete:
      return dict.DeleteEntry(word);
    case Op::Modify:
      return dict.ModifyEntry(word, Text(c.Entry.Translation), Text(c.Entry.Example));
  }
  return {};
}

EditOutcome Success(Op kind) {
  switch (kind) {
    case Op::Add:
      return EditOutcome::Added;
    case Op::Delete:
      return EditOutcome::Deleted;
    case Op::Modify:
      return EditOutcome::Modified;
  }
  return EditOutcome::Written;
}

EntryModel EditedModel(const EditCase& c, Layout layout) {
  EntryModel model = StartModel(layout);
  if (c.Kind != Op::Add) model.Delete(c.Entry.Word);
  if (c.Kind != Op::Delete) model.Add(c.Entry);
  return model;
}

// The entry the edit removes or replaces, which may come and go meanwhile.
std::optional<ModelEntry> Target(const EditCase& c) {
  if (c.Kind == Op::Add) return std::nullopt;
  return StartModel(Layout::FreeBlockInside).From(c.Entry.Word, 1).front();
}

std::vector<std::string> ExpectedKeys(const EditCase& c, Layout layout) {
  std::vector<std::string> keys = c.Keys;
  if (layout == Layout::NoFreeBlock) keys.push_back("nut");
  return keys;
}

std::vector<std::string> IndexKeys(const Dictionary& dict) {
  std::vector<std::string> keys;
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) keys.push_back(dict.IndexAt(i).FirstWord.str());
  return keys;
}

// ---- Looking at a file -------------------------------------------------------

// Lookup of the entry's headword, then Next while the headwords are not
// above it: the entry must be among them.
bool Findable(Dictionary& dict, const ModelEntry& e) {
  for (const ModelEntry& found : test::ReadEntries(dict, e.Word, 64)) {
    if (test::WordLess(e.Word, found.Word)) return false;
    if (found == e) return true;
  }
  return false;
}

::testing::AssertionResult KeepsEntries(const std::string& path, const EntryModel& before,
                                        const std::optional<ModelEntry>& target) {
  Dictionary dict;
  dict.Init(Text(path));
  if (!dict.Status().Ok()) return ::testing::AssertionFailure() << "not usable: " << DescribeStatus(dict.Status());
  for (const ModelEntry& e : before.Entries()) {
    if (target && e == *target) continue;
    if (!Findable(dict, e)) return ::testing::AssertionFailure() << "lost " << e;
  }
  return ::testing::AssertionSuccess();
}

std::string WithWrites(std::string bytes, const std::vector<FileWrite>& writes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const FileWrite& w = writes[i];
    if (bytes.size() < w.Offset + w.Bytes.size()) bytes.resize(w.Offset + w.Bytes.size(), '\0');
    bytes.replace(w.Offset, w.Bytes.size(), w.Bytes);
  }
  return bytes;
}

TEST(EditInterruption, EveryPrefixOfTheWritesLeavesAReadableFileThatKeepsItsEntries) {
  for (const Layout layout : kLayouts) {
    const std::string original = StartBytes(layout);
    const EntryModel before = StartModel(layout);
    for (const EditCase& c : EditCases()) {
      SCOPED_TRACE(std::string(c.Name) + ", " + LayoutName(layout));
      test::TempDir dir(test::TempDir::Medium::Memory);
      const std::string edited = dir.File("edited.dic");
      test::WriteBytes(edited, original);
      RecordingFiles files;
      EditableDictionary dict(files);
      dict.Init(Text(edited));
      ASSERT_TRUE(dict.Editable()) << DescribeRefusal(dict.Refusal());
      const EditResult result = RunEdit(dict, c);
      ASSERT_EQ(result.Outcome, Success(c.Kind)) << DescribeEditResult(result);
      ASSERT_TRUE(test::WriteBack(dict));
      EXPECT_EQ(IndexKeys(dict), ExpectedKeys(c, layout));
      ASSERT_TRUE(test::FileHolds(edited, EditedModel(c, layout)));
      ASSERT_EQ(WithWrites(original, files.Writes, files.Writes.size()), test::ReadBytes(edited))
          << "the recorded writes are not all that changed the file";

      const std::string cut = dir.File("cut.dic");
      for (std::size_t n = 0; n <= files.Writes.size(); ++n) {
        test::WriteBytes(cut, WithWrites(original, files.Writes, n));
        EXPECT_TRUE(KeepsEntries(cut, before, Target(c)))
            << "after " << n << " of " << files.Writes.size() << " writes";
      }
    }
  }
}

// The number of writes or flushes that the edit alone makes: a failure
// set for a call the edit never makes leaves the edit whole.
int CallsOfEdit(const EditCase& c, FailingCall which, const std::string& original) {
  constexpr int kMostCalls = 100;
  test::TempDir dir(test::TempDir::Medium::Memory);
  const std::string path = dir.File("count.dic");
  for (int k = 1; k <= kMostCalls; ++k) {
    // A failed flush leaves its journal, whose rollback at the next open
    // would count among the calls too.
    std::filesystem::remove(JournalPathOf(path));
    test::WriteBytes(path, original);
    FailingFiles files(which, k);
    EditableDictionary dict(files);
    dict.Init(Text(path));
    if (RunEdit(dict, c).Outcome != EditOutcome::WriteFailed) return k - 1;
  }
  return 0;
}

// After a failed flush what the disk holds is unknown: the journal stays,
// the dictionary refuses edits, and only the next open rolls back.
void ExpectLeftToTheNextOpen(const EditableDictionary& dict, const EditResult& result, const std::string& path,
                             const std::string& original) {
  EXPECT_FALSE(result.Undone);
  EXPECT_TRUE(std::filesystem::exists(JournalPathOf(path)));
  EXPECT_EQ(dict.Refusal().Blocker, EditBlocker::FlushFailed);
  EditableDictionary reopened;
  reopened.Init(Text(path));
  EXPECT_TRUE(reopened.TakeRollBackNote());
  EXPECT_TRUE(reopened.Editable()) << DescribeRefusal(reopened.Refusal());
  EXPECT_FALSE(std::filesystem::exists(JournalPathOf(path)));
  EXPECT_EQ(test::ReadBytes(path), original);
}

TEST(EditInterruption, AFailedWriteIsUndoneToTheOriginalBytesAndAFailedFlushLeftToTheJournal) {
  for (const Layout layout : kLayouts) {
    const std::string original = StartBytes(layout);
    for (const EditCase& c : EditCases()) {
      for (const FailingCall which : {FailingCall::Write, FailingCall::Sync}) {
        const int calls = CallsOfEdit(c, which, original);
        SCOPED_TRACE(std::string(c.Name) + ", " + LayoutName(layout) +
                     (which == FailingCall::Write ? ", write " : ", flush ") + "of " + std::to_string(calls));
        EXPECT_GE(calls, 1);
        for (int k = 1; k <= calls; ++k) {
          test::TempDir dir(test::TempDir::Medium::Memory);
          const std::string path = dir.File("failing.dic");
          test::WriteBytes(path, original);
          FailingFiles files(which, k);
          EditableDictionary dict(files);
          dict.Init(Text(path));
          const EditResult result = RunEdit(dict, c);
          EXPECT_EQ(result.Outcome, EditOutcome::WriteFailed) << "k " << k << ": " << DescribeEditResult(result);
          EXPECT_EQ(result.Error, EIO) << "k " << k;
          if (which == FailingCall::Sync) {
            ExpectLeftToTheNextOpen(dict, result, path, original);
          } else {
            ASSERT_TRUE(result.Undone) << "k " << k;
            ASSERT_EQ(test::ReadBytes(path), original) << "k " << k;
          }
          // The dictionary in memory went back too: the same edit now goes through.
          files.StopFailing();
          if (which == FailingCall::Sync) dict.Init(Text(path));
          ASSERT_EQ(RunEdit(dict, c).Outcome, Success(c.Kind)) << "k " << k;
          ASSERT_TRUE(test::WriteBack(dict));
          ASSERT_TRUE(test::FileHolds(path, EditedModel(c, layout))) << "k " << k;
        }
      }
    }
  }
}

// ---- Killed while committing -------------------------------------------------

// How much of a write a kill or a power cut in its middle leaves: the disk
// and the page cache write whole sectors, so a write is torn at a piece
// boundary of the file, about half-way.
std::size_t TornLength(std::uint32_t offset, std::size_t count) {
  const std::size_t half = offset + count / 2;
  const std::size_t boundary = half - half % kJournalPieceBytes;
  return boundary > offset ? boundary - offset : 0;
}

// Ends the process in the middle of the k-th step of a commit (counting
// from 1): half of the journal or of a write is on the disk, or a flush or
// the journal's removal did not happen. Steps past the commit's last let it
// finish.
class DyingFiles : public test::WatchedFiles {
 public:
  explicit DyingFiles(int k) : dieAt_(k) {}

  int WriteJournal(const std::string& path, const std::string& bytes, std::uint32_t mode) override {
    if (Step()) {
      test::WriteBytes(path, bytes.substr(0, bytes.size() / 2));
      ::_exit(kKilled);
    }
    return WatchedFiles::WriteJournal(path, bytes, mode);
  }
  os::IoResult WriteFile(const StoredFile& file, std::uint64_t offset, const void* bytes, std::size_t count) override {
    if (Step()) {
      (void)WatchedFiles::WriteFile(file, offset, bytes, TornLength(static_cast<std::uint32_t>(offset), count));
      ::_exit(kKilled);
    }
    return WatchedFiles::WriteFile(file, offset, bytes, count);
  }
  int SyncFile(const StoredFile& file) override {
    if (Step()) ::_exit(kKilled);
    return WatchedFiles::SyncFile(file);
  }
  int RemoveFile(const std::string& path) override {
    if (Step()) ::_exit(kKilled);
    return WatchedFiles::RemoveFile(path);
  }

  static constexpr int kKilled = 9;

 private:
  bool Step() { return ++steps_ == dieAt_; }
  int dieAt_;
  int steps_ = 0;
};

// Runs the edit in a child process that dies at step k; true when the
// child died there, false when the edit went through whole.
bool KilledAtStep(const std::string& path, const EditCase& c, int k) {
  const pid_t child = ::fork();
  if (child == 0) {
    DyingFiles files(k);
    EditableDictionary dict(files);
    dict.Init(Text(path));
    const EditResult result = RunEdit(dict, c);
    ::_exit(result.Outcome == Success(c.Kind) ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 1) << "the edit failed without being killed";
  return WEXITSTATUS(status) == DyingFiles::kKilled;
}

std::string EditedBytes(const std::string& original, const EditCase& c) {
  test::TempDir dir(test::TempDir::Medium::Memory);
  const std::string path = dir.File("whole.dic");
  test::WriteBytes(path, original);
  EditableDictionary dict;
  dict.Init(Text(path));
  EXPECT_EQ(RunEdit(dict, c).Outcome, Success(c.Kind));
  return test::ReadBytes(path);
}

::testing::AssertionResult Checks(const std::string& path) {
  Dictionary reader;
  reader.Init(Text(path));
  const CheckReport report = CheckDictionary(reader);
  if (report.Ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << test::DescribeCheck(report);
}

TEST(EditInterruption, AnEditKilledAtAnyStepOfItsCommitIsWholeOrUndone) {
  for (const Layout layout : kLayouts) {
    const std::string original = StartBytes(layout);
    for (const EditCase& c : EditCases()) {
      const std::string edited = EditedBytes(original, c);
      const EntryModel before = StartModel(layout);
      int steps = 0;
      for (int k = 1;; ++k) {
        SCOPED_TRACE(std::string(c.Name) + ", " + LayoutName(layout) + ", killed at step " + std::to_string(k));
        test::TempDir dir(test::TempDir::Medium::Memory);
        const std::string path = dir.File("killed.dic");
        const std::string journal = JournalPathOf(path);
        test::WriteBytes(path, original);
        if (!KilledAtStep(path, c, k)) {
          ASSERT_EQ(test::ReadBytes(path), edited);
          break;
        }
        ++steps;
        // Whole journal: the file is read as it was; a torn one is no journal.
        RollbackJournal kept;
        const bool whole = DecodeJournal(std::filesystem::exists(journal) ? test::ReadBytes(journal) : "", kept) ==
                           JournalState::Whole;
        {
          Dictionary reader;
          reader.Init(Text(path));
          EXPECT_EQ(reader.InterruptedEdit(), whole);
          const bool changed = test::ReadBytes(path) != original;
          if (changed && !whole) {
            EXPECT_EQ(test::ReadBytes(path), edited) << "changed without a journal, so it must be whole";
          } else {
            EXPECT_TRUE(test::HoldsExactly(reader, before));
            EXPECT_TRUE(CheckDictionary(reader).Ok());
          }
        }
        EXPECT_TRUE(Checks(path));
        // An open for editing puts the file back and says so.
        EditableDictionary dict;
        dict.Init(Text(path));
        EXPECT_EQ(dict.TakeRollBackNote(), whole);
        EXPECT_FALSE(std::filesystem::exists(journal));
        const std::string now = test::ReadBytes(path);
        EXPECT_TRUE(now == original || now == edited);
        if (whole) {
          EXPECT_EQ(now, original);
        }
        EXPECT_TRUE(Checks(path));
      }
      // Journal, every write, the flush, the removal.
      EXPECT_GE(steps, 4) << c.Name;
    }
  }
}

TEST(EditInterruption, AJournalCutShortIsTornAndOneChangedAnywhereIsDamaged) {
  RollbackJournal journal;
  journal.Device = 0x801;
  journal.Inode = 123456;
  journal.Length = 4096;
  journal.NewLength = 4160;
  journal.Extents = {{0, 257, std::vector<std::uint8_t>(257, 7), {{1, 2}}}, {4096, 64, {}, {{3}}}};
  const std::string bytes = EncodeJournal(journal);
  RollbackJournal read;
  ASSERT_EQ(DecodeJournal(bytes, read), JournalState::Whole);
  EXPECT_EQ(read.Inode, journal.Inode);
  EXPECT_EQ(read.NewLength, journal.NewLength);
  ASSERT_EQ(read.Extents.size(), 2u);
  EXPECT_EQ(read.Extents[1].Offset, 4096u);
  EXPECT_EQ(read.Extents[0].Before, journal.Extents[0].Before);
  EXPECT_EQ(read.Extents[0].PieceSums, journal.Extents[0].PieceSums);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_EQ(DecodeJournal(bytes.substr(0, n), read), JournalState::Torn) << "cut to " << n << " bytes";
    std::string changed = bytes;
    changed[n] = static_cast<char>(changed[n] ^ 0x20);
    EXPECT_EQ(DecodeJournal(changed, read), JournalState::Damaged) << "byte " << n << " changed";
  }
  EXPECT_EQ(DecodeJournal(bytes + "x", read), JournalState::Damaged);
  // A journal of the format before is never taken for one of this.
  std::string earlier = bytes;
  earlier[7] = '1';
  EXPECT_EQ(DecodeJournal(earlier, read), JournalState::Damaged);
  // The closing mark never written: torn while the dictionary was untouched.
  std::string unmarked = bytes;
  std::fill(unmarked.end() - 8, unmarked.end(), '\0');
  EXPECT_EQ(DecodeJournal(unmarked, read), JournalState::Torn);
}

}  // namespace
}  // namespace quildo
