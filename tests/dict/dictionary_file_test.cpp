// The dictionary file on its own, over files held in memory: the change's
// writes, the looks that follow another program, and the journal found at
// a load.

#include "dict/dictionary_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "dict/journal_files.h"
#include "dict/memory_file_store.h"

namespace quildo {
namespace {

const std::string kPath = "d.dic";
const std::string kStart = "0123456789abcdef";
constexpr std::chrono::milliseconds kWait{100};

std::string ReadAll(const DictionaryFile& file, std::size_t count) {
  std::string bytes(count, '\0');
  bytes.resize(file.ReadAt(0, bytes.data(), count).bytes);
  return bytes;
}

int WriteText(DictionaryFile& file, std::uint32_t offset, const std::string& text) {
  return file.Write(offset, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

class DictionaryFileTest : public ::testing::Test {
 protected:
  void SetUp() override { files_.Put(kPath, kStart); }

  // Opens and loads the file as a dictionary does.
  void Load(DictionaryFile& file, os::FileAccess access) {
    ASSERT_EQ(file.Open(kPath, access), 0);
    file.EndLoad(file.BeginLoad(kWait), kStart.size());
  }

  // The journal of writes to the file as it is now, then the writes: an
  // edit cut short before its flush.
  void LeaveInterruptedEdit(const std::vector<PendingWrite>& writes) {
    std::unique_ptr<StoredFile> stored;
    ASSERT_EQ(files_.Open(kPath, os::FileAccess::ReadWrite, stored), 0);
    RollbackJournal journal;
    ASSERT_EQ(BuildJournal(*stored, writes, journal), 0);
    ASSERT_EQ(files_.WriteJournal(JournalPathOf(kPath), EncodeJournal(journal), 0600), 0);
    for (const PendingWrite& w : writes)
      ASSERT_TRUE(stored->WriteAt(w.Offset, w.Bytes.data(), w.Bytes.size()).Complete(w.Bytes.size()));
  }

  MemoryFiles files_;
};

PendingWrite WriteOf(std::uint32_t offset, const std::string& text) {
  return PendingWrite{offset, std::vector<std::uint8_t>(text.begin(), text.end())};
}

TEST_F(DictionaryFileTest, AChangesWritesAreReadAtOnceAndReachTheFileOnlyWhenCommitted) {
  DictionaryFile file(files_);
  Load(file, os::FileAccess::ReadWrite);
  EXPECT_EQ(WriteText(file, 2, "XY"), ENOLCK);  // outside a change
  ASSERT_EQ(file.BeginChange(kWait), 0);
  ASSERT_EQ(WriteText(file, 2, "XY"), 0);
  ASSERT_EQ(WriteText(file, 4, "45"), 0);   // what the file holds already: dropped
  ASSERT_EQ(WriteText(file, 16, "++"), 0);  // past the end: the file grows
  EXPECT_EQ(file.PendingWrites(), 2u);
  EXPECT_EQ(ReadAll(file, 32), "01XY456789abcdef++");
  EXPECT_EQ(files_.Bytes(kPath), kStart);

  const std::uint64_t flushesBefore = files_.Flushes();
  const CommitResult commit = file.Commit();
  file.EndChange();
  EXPECT_EQ(commit.Stop, CommitStop::None);
  EXPECT_FALSE(commit.MayBeUndone);
  EXPECT_EQ(files_.Bytes(kPath), "01XY456789abcdef++");
  EXPECT_FALSE(files_.Has(JournalPathOf(kPath)));
  EXPECT_GT(files_.Flushes(), flushesBefore);
  EXPECT_EQ(file.Look(DictionaryFile::ClockNs()), FileChange::None);  // its own change is no other's
}

// The check before a write compares in pieces: a difference in a later
// piece, or in bytes past the file's end, keeps the write.
TEST_F(DictionaryFileTest, AWriteOfWhatALongerFileHoldsIsDroppedAndAnyDifferenceKeepsIt) {
  std::string held(3000, 'a');
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = static_cast<char>('a' + i % 26);
  files_.Put(kPath, held);
  DictionaryFile file(files_);
  ASSERT_EQ(file.Open(kPath, os::FileAccess::ReadWrite), 0);
  file.EndLoad(file.BeginLoad(kWait), held.size());
  ASSERT_EQ(file.BeginChange(kWait), 0);
  ASSERT_EQ(WriteText(file, 0, held), 0);
  EXPECT_EQ(file.PendingWrites(), 0u);
  std::string late = held;
  late[2500] = '!';
  ASSERT_EQ(WriteText(file, 0, late), 0);
  EXPECT_EQ(file.PendingWrites(), 1u);
  ASSERT_EQ(WriteText(file, 2000, late.substr(2000) + "z"), 0);  // reads see the write before
  EXPECT_EQ(file.PendingWrites(), 2u);
  file.EndChange();
}

TEST_F(DictionaryFileTest, ARollBackDropsTheWritesAfterTheOnesKept) {
  DictionaryFile file(files_);
  Load(file, os::FileAccess::ReadWrite);
  ASSERT_EQ(file.BeginChange(kWait), 0);
  ASSERT_EQ(WriteText(file, 0, "A"), 0);
  ASSERT_EQ(WriteText(file, 1, "B"), 0);
  file.RollBack(1);
  EXPECT_EQ(ReadAll(file, 4), "A123");
  EXPECT_EQ(file.Commit().Stop, CommitStop::None);
  file.EndChange();
  EXPECT_EQ(files_.Bytes(kPath), "A123456789abcdef");
}

// Fails the making of the journal.
class NoJournalFiles : public MemoryFiles {
 public:
  int WriteJournal(const std::string& /*path*/, const std::string& /*bytes*/, std::uint32_t /*mode*/) override {
    return ENOSPC;
  }
};

TEST(DictionaryFile, ACommitWhoseJournalCannotBeWrittenLeavesTheFileUntouched) {
  NoJournalFiles files;
  files.Put(kPath, kStart);
  DictionaryFile file(files);
  ASSERT_EQ(file.Open(kPath, os::FileAccess::ReadWrite), 0);
  file.EndLoad(file.BeginLoad(kWait), kStart.size());
  ASSERT_EQ(file.BeginChange(kWait), 0);
  ASSERT_EQ(WriteText(file, 0, "Z"), 0);
  const CommitResult commit = file.Commit();
  file.EndChange();
  EXPECT_EQ(commit.Stop, CommitStop::JournalUnwritten);
  EXPECT_EQ(commit.Error, ENOSPC);
  EXPECT_EQ(files.Bytes(kPath), kStart);
  EXPECT_EQ(file.PendingWrites(), 0u);
}

TEST_F(DictionaryFileTest, ALookTellsAChangeOfTheBytesFromAFileThatWentAndFromNone) {
  DictionaryFile file(files_);
  Load(file, os::FileAccess::ReadOnly);
  EXPECT_EQ(file.Look(DictionaryFile::ClockNs()), FileChange::None);
  files_.Put(kPath, std::string("changed"));
  EXPECT_EQ(file.Look(DictionaryFile::ClockNs()), FileChange::Content);
  ASSERT_EQ(files_.RemoveFile(kPath), 0);
  EXPECT_EQ(file.Look(DictionaryFile::ClockNs()), FileChange::Replaced);
}

TEST_F(DictionaryFileTest, LooksOfOneMillisecondShareOne) {
  DictionaryFile file(files_);
  Load(file, os::FileAccess::ReadOnly);
  const std::int64_t now = DictionaryFile::ClockNs();
  EXPECT_TRUE(file.LookDue(now));
  (void)file.Look(now);
  EXPECT_FALSE(file.LookDue(now + 999999));
  EXPECT_TRUE(file.LookDue(now + 1000000));
}

TEST_F(DictionaryFileTest, AnInterruptedEditIsRolledBackForWritingAndReadAsItWasForReading) {
  LeaveInterruptedEdit({WriteOf(0, "XX"), WriteOf(20, "tail")});
  ASSERT_EQ(files_.Bytes(kPath).size(), 24u);

  DictionaryFile reader(files_);
  Load(reader, os::FileAccess::ReadOnly);
  EXPECT_TRUE(reader.InterruptedEdit());
  EXPECT_EQ(ReadAll(reader, 32), kStart);  // read as it was, cut to its old length
  EXPECT_NE(files_.Bytes(kPath), kStart);

  DictionaryFile writer(files_);
  Load(writer, os::FileAccess::ReadWrite);
  EXPECT_FALSE(writer.InterruptedEdit());
  EXPECT_TRUE(writer.TakeRollBackNote());
  EXPECT_FALSE(writer.TakeRollBackNote());  // told once
  EXPECT_EQ(files_.Bytes(kPath), kStart);
  EXPECT_FALSE(files_.Has(JournalPathOf(kPath)));
}

TEST_F(DictionaryFileTest, AJournalThatFailsItsChecksIsSetAsideByAWriterAndLeftByAReader) {
  ASSERT_EQ(files_.WriteJournal(JournalPathOf(kPath), "no journal at all", 0600), 0);

  DictionaryFile reader(files_);
  Load(reader, os::FileAccess::ReadOnly);
  EXPECT_EQ(reader.UnappliedJournal().Finding, JournalFinding::LeftInPlace);
  EXPECT_TRUE(files_.Has(JournalPathOf(kPath)));

  DictionaryFile writer(files_);
  Load(writer, os::FileAccess::ReadWrite);
  EXPECT_EQ(writer.UnappliedJournal().Finding, JournalFinding::SetAside);
  EXPECT_EQ(writer.UnappliedJournal().MovedTo, StaleJournalPathOf(kPath, 1));
  EXPECT_EQ(writer.StaleJournals(), std::vector<std::string>{StaleJournalPathOf(kPath, 1)});
  EXPECT_EQ(files_.Bytes(kPath), kStart);
}

// Files in memory answer whether a name begins with a prefix from their
// own names, so that a search for numbered journals among none is one
// look-up; every stale journal there is still found, in order.
TEST_F(DictionaryFileTest, FilesInMemoryTellWhetherANameBeginsWithAPrefix) {
  const std::string stale = kPath + kStaleJournalSuffix;
  EXPECT_FALSE(files_.MayHaveNamesStartingWith(stale));
  EXPECT_TRUE(files_.MayHaveNamesStartingWith("d."));
  EXPECT_FALSE(files_.MayHaveNamesStartingWith("d.dicx"));
  files_.Put(StaleJournalPathOf(kPath, 9), "x");
  files_.Put(StaleJournalPathOf(kPath, 2), "x");
  EXPECT_TRUE(files_.MayHaveNamesStartingWith(stale));
  EXPECT_EQ(StaleJournalsOf(files_, kPath),
            (std::vector<std::string>{StaleJournalPathOf(kPath, 2), StaleJournalPathOf(kPath, 9)}));
}

TEST_F(DictionaryFileTest, FilesInMemoryCompareTheirBytesInPlace) {
  EXPECT_TRUE(files_.Holds(kPath, kStart));
  EXPECT_FALSE(files_.Holds(kPath, "0123456789abcdeF"));
  EXPECT_FALSE(files_.Holds(kPath, kStart + "0"));
  EXPECT_TRUE(files_.Holds("none.dic", ""));
  EXPECT_FALSE(files_.Holds("none.dic", "0"));
}

}  // namespace
}  // namespace quildo
