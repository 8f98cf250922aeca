// The full check of the open dictionaries on its worker thread, with a test
// window in place of the real one.

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "dict/format.h"
#include "fake_search_window.h"
#include "os/thread_priority.h"
#include "search/background_check.h"
#include "search_fixture.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"

namespace quildo::test {
namespace {

using search::BackgroundCheck;
using search::CheckTarget;
using search::DamageFinding;
using search::WM_CHECKDONE;

constexpr std::uint16_t kBlockSize = 128;

const std::vector<WordEntry> kFirstBlock = {{"apple", "ringo", ""}, {"banana", "banana", ""}};
const std::vector<WordEntry> kSecondBlock = {{"cherry", "sakuranbo", ""}, {"date", "natsume", ""}};

// Two blocks of two entries; the second block's bytes as given.
std::string TwoBlocks(const std::string& secondBlock) {
  DictImage image(0x0100, kBlockSize, 256);
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "cherry");
  image.SetBlock(0, PackEntries(kFirstBlock));
  image.SetBlock(1, secondBlock);
  image.SetEntryCount(4);
  return image.Bytes();
}

// Where the second block's entries start, counted from 1.
std::uint16_t SecondEntryPos() { return static_cast<std::uint16_t>(1 + EncodeEntry(0, "cherry", "sakuranbo").size()); }

struct DamageCase {
  const char* name;
  std::string secondBlock;
  CheckFault fault;
  std::uint16_t bytePos;
};

std::vector<DamageCase> DamageCases() {
  const std::string sound = PackEntries(kSecondBlock);
  std::string lengthCut = sound;
  lengthCut[0] = lengthCut[1] = '\xFF';
  const std::string outOfOrder =
      PackEntries({{"cherry", "sakuranbo", ""}, {"coconut", "yashi", ""}, {"cabbage", "", ""}});
  return {
      {"an entry length of 0xFFFF", lengthCut, CheckFault::EntryDamaged, 1},
      {"a zeroed block", "", CheckFault::EmptyBlock, 1},
      {"a stray byte after the end mark", sound + std::string(3, '\0') + "\x01", CheckFault::TailNotZero,
       static_cast<std::uint16_t>(sound.size() + 4)},
      {"headwords out of order", outOfOrder, CheckFault::OrderInBlock,
       static_cast<std::uint16_t>(SecondEntryPos() + EncodeEntry(1, "oconut", "yashi").size())},
  };
}

class FullCheck : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    WriteBytes(path, bytes);
    return path;
  }
  // Runs the check of targets to its end, as the window would take it.
  std::vector<DamageFinding> RunToEnd(std::vector<CheckTarget> targets) {
    BackgroundCheck check(window);
    check.Start(std::move(targets));
    done = window.Next();
    return check.TakeFindings();
  }

  TempDir dir;
  FakeSearchWindow window;
  std::optional<PostedMessage> done;
};

TEST_F(FullCheck, FindsEachKindOfBlockDamageWithItsPlace) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    const std::optional<CheckViolation> damage =
        search::CheckFileInFull(Text(Write("damaged.dic", TwoBlocks(c.secondBlock))));
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->Fault, c.fault) << damage->Message;
    EXPECT_EQ(damage->Place, (CheckPlace{CheckArea::Block, 2, 1, c.bytePos})) << DescribePlace(damage->Place);
  }
}

TEST_F(FullCheck, ASoundFileAndOneThatCannotBeOpenedGiveNothing) {
  EXPECT_FALSE(search::CheckFileInFull(Text(Write("sound.dic", TwoBlocks(PackEntries(kSecondBlock))))));
  EXPECT_FALSE(search::CheckFileInFull(Text(dir.File("missing.dic"))));
  EXPECT_FALSE(search::CheckFileInFull(Text(Write("short.dic", "too short for a header"))));
}

// Of a sound and a damaged file, only the damaged one is named, by its
// slot; the message comes from a thread at the lowest priority.
TEST_F(FullCheck, NamesOnlyTheDamagedFilesInTheirOrder) {
  const std::string sound = Write("sound.dic", TwoBlocks(PackEntries(kSecondBlock)));
  const std::string damaged = Write("damaged.dic", TwoBlocks(""));
  const std::vector<DamageFinding> findings = RunToEnd({{1, Text(sound)}, {2, Text(damaged)}, {3, Text(sound)}});
  ASSERT_TRUE(done);
  EXPECT_EQ(done->id, WM_CHECKDONE);
  EXPECT_EQ(done->mp1, 1u);
  EXPECT_NE(done->poster, os::BackgroundPriority::Unchanged);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Slot, 2);
  EXPECT_EQ(findings[0].FileName, Text(damaged));
  EXPECT_EQ(findings[0].Damage.Fault, CheckFault::EmptyBlock);
}

TEST_F(FullCheck, ASoundSetEndsWithNoFinding) {
  const std::string sound = Write("sound.dic", TwoBlocks(PackEntries(kSecondBlock)));
  EXPECT_TRUE(RunToEnd({{1, Text(sound)}, {2, Text(sound)}}).empty());
  ASSERT_TRUE(done);
  EXPECT_EQ(done->id, WM_CHECKDONE);
  EXPECT_EQ(done->mp1, 0u);
}

// The window's own dictionaries stay locked by look-ups meanwhile: the
// check does not wait for them.
TEST_F(FullCheck, TakesNoLockOfTheWindowsDictionaries) {
  SlotFiles files;
  files.AddFile(TwoBlocks(""));
  files.AddFile(TwoBlocks(PackEntries(kSecondBlock)));
  std::unique_lock<os::RecursiveTimedMutex> first(files.slots[1].Lock());
  std::unique_lock<os::RecursiveTimedMutex> second(files.slots[2].Lock());
  const std::vector<DamageFinding> findings = RunToEnd({{1, files.slots[1].Name()}, {2, files.slots[2].Name()}});
  ASSERT_TRUE(done);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Slot, 1);
}

// Stopped as the window ends, while it reads the first of eight large
// files: it ends without reading the others and posts nothing.
TEST_F(FullCheck, StopsPartWayThroughLargeFiles) {
  std::vector<BuildEntry> entries;
  for (int i = 0; i < 100000; ++i) {
    const std::string word = "w" + std::to_string(1000000 + i);
    entries.push_back({Text(word), Text("the translation of " + word + " at some length"), Text()});
  }
  BuildOptions options;
  options.BlockSize = 4096;
  const BuildResult built = BuildDictionary(entries, options);
  ASSERT_EQ(built.Failure, BuildFailure::None) << built.Message;
  const std::string large = Write("large.dic", std::string(built.Bytes.begin(), built.Bytes.end()));
  std::vector<CheckTarget> targets;
  for (std::uint8_t slot = 1; slot <= 8; ++slot) targets.push_back({slot, Text(large)});
  {
    BackgroundCheck check(window);
    check.Start(std::move(targets));
    check.Stop();
    EXPECT_TRUE(check.TakeFindings().empty());
  }
  EXPECT_TRUE(window.TakePosted().empty());
}

}  // namespace
}  // namespace quildo::test
