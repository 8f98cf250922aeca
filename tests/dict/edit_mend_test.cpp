// Edits where equal headwords, small blocks, a full index or a file written
// elsewhere would lose or misplace entries; and what every edit reports.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "dict/edit_fixture.h"
#include "support/hit_collector.h"

namespace quildo::test {
namespace {

using Strings = std::vector<std::string>;

constexpr std::uint16_t kBlock = 256;

std::string IndexEntry(std::uint16_t block, const std::string& word) {
  std::string e(2, '\0');
  e[0] = static_cast<char>(block & 0xFF);
  e[1] = static_cast<char>(block >> 8);
  return e + word + '\0';
}

// Blocks of 256 bytes, numbered in order, each keyed by its first word.
DictImage Blocks(const std::vector<std::vector<WordEntry>>& blocks, std::uint16_t indexSize = 256) {
  DictImage image(0x0100, kBlock, indexSize);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    image.AddIndexEntry(static_cast<std::uint16_t>(b), blocks[b].front().word);
    image.SetBlock(static_cast<std::uint16_t>(b), PackEntries(blocks[b]));
  }
  return image;
}

// The smallest index area that holds these first words.
std::uint16_t TightIndex(const std::vector<std::string>& keys) {
  std::size_t size = 3;
  for (const std::string& k : keys) size += k.size() + 3;
  return static_cast<std::uint16_t>(size);
}

std::vector<WordEntry> RunOf(const std::string& word, int from, int count, std::size_t translationLength = 20) {
  std::vector<WordEntry> entries;
  for (int i = from; i < from + count; ++i) {
    std::string t = std::to_string(i);
    t.resize(translationLength, '.');
    entries.push_back({word, t, ""});
  }
  return entries;
}

TEST(EqualHeadwords, ANewOneGoesInFrontOfARunThatOpensTheNextBlock) {
  EditFixture f(Blocks({{{"a", "0", ""}}, {{"c", "1", ""}, {"c", "2", ""}}, {{"c", "3", ""}, {"d", "4", ""}}}));
  ASSERT_EQ(f.Add("c", "new").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.Words(), (Strings{"a=0", "c=new", "c=1", "c=2", "c=3", "d=4"}));
  ASSERT_EQ(f.Delete("c").Outcome, EditOutcome::Deleted);
  ASSERT_EQ(f.Delete("c").Outcome, EditOutcome::Deleted);
  EXPECT_EQ(f.Words(), (Strings{"a=0", "c=2", "c=3", "d=4"}));
  EXPECT_TRUE(f.Check().Ok());
}

// Splitting the first block of a run puts the new block directly behind
// it, not behind the next block whose first word is equal.
TEST(EqualHeadwords, ASplitInsideARunKeepsTheBlocksInOrder) {
  std::vector<WordEntry> second = RunOf("x", 1, 9);
  std::vector<WordEntry> third = RunOf("x", 10, 1);
  third.push_back({"y", "why", ""});
  EditFixture f(Blocks({{{"a", "0", ""}}, second, third}));
  const std::string added(30, 'n');  // too large for the second block
  ASSERT_EQ(f.Add("x", added).Outcome, EditOutcome::Added);
  EXPECT_EQ(f.dict.IndexCount(), 4);
  Strings expected = {"a=0", "x=" + added};
  for (const WordEntry& e : second) expected.push_back("x=" + e.translation);
  expected.push_back("x=" + third[0].translation);
  expected.push_back("y=why");
  EXPECT_EQ(f.Words(), expected);
  EXPECT_TRUE(f.Check().Ok());
}

TEST(FullIndex, ARefusedAdditionPutsTheReplacedKeyBack) {
  std::vector<WordEntry> full = {{"carrot", "ninjin", ""}};
  for (const WordEntry& e : RunOf("date", 1, 8)) full.push_back(e);
  const DictImage image = Blocks({{{"apple", "ringo", ""}}, full}, TightIndex({"apple", "carrot"}));
  EditFixture f(image);
  const std::string before = f.FileBytes();
  // "bird" would become the second block's key, but the full block must
  // split and the index has no room for another slot.
  EXPECT_EQ(f.Add("bird", std::string(60, 't')).Outcome, EditOutcome::NoIndexRoom);
  EXPECT_EQ(f.FileBytes(), before);
  EXPECT_EQ(f.dict.IndexAt(2).FirstWord, Text("carrot"));
  // One that fits the block takes the key, which is shorter.
  ASSERT_EQ(f.Add("bird", "tori").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.IndexArea(), IndexEntry(0, "apple") + IndexEntry(1, "bird") + std::string(5, '\0'));
  EXPECT_TRUE(f.Check().Ok());
}

TEST(FullIndex, ADeletionThatWouldLengthenAKeyIsRefused) {
  const DictImage image = Blocks({{{"a", "1", ""}}, {{"c", "2", ""}, {"cccccc", "3", ""}}}, TightIndex({"a", "c"}));
  EditFixture f(image);
  const std::string before = f.FileBytes();
  EXPECT_EQ(f.Delete("c").Outcome, EditOutcome::NoIndexRoom);
  EXPECT_EQ(f.FileBytes(), before);
  EXPECT_EQ(f.Delete("cccccc").Outcome, EditOutcome::Deleted);
}

// A key below its block's first headword, as a file written elsewhere may
// have: a word between the two goes into that block, where look-ups find it.
TEST(ForeignFile, AWordBetweenAShortKeyAndTheFirstHeadwordGoesInThatBlock) {
  DictImage image(0x0100, kBlock, 256);
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "c");
  image.SetBlock(0, PackEntries({{"apple", "ringo", ""}, {"banana", "banana", ""}}));
  image.SetBlock(1, PackEntries({{"carrot", "ninjin", ""}, {"date", "natsume", ""}}));
  EditFixture f(image);
  ASSERT_EQ(f.Add("caaaaaaa", "long").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.Block(1), Padded(EncodeEntry(0, "caaaaaaa", "long") + EncodeEntry(2, "rrot", "ninjin") +
                                   EncodeEntry(0, "date", "natsume") + EndMark(),
                               kBlock));
  EXPECT_EQ(f.Words(), (Strings{"apple=ringo", "banana=banana", "caaaaaaa=long", "carrot=ninjin", "date=natsume"}));
}

// Putting a word in front of a block whose key is shorter still than the
// word lengthens the key, which a full index area cannot take.
TEST(ForeignFile, AKeyIsNotLengthenedPastTheIndexArea) {
  DictImage image(0x0100, kBlock, TightIndex({"apple", "c"}));
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "c");
  image.SetBlock(0, PackEntries({{"apple", "ringo", ""}}));
  image.SetBlock(1, PackEntries({{"czzzzz", "z", ""}}));
  EditFixture f(image);
  const std::string before = f.FileBytes();
  EXPECT_EQ(f.Add("bbb", "b").Outcome, EditOutcome::NoIndexRoom);
  EXPECT_EQ(f.FileBytes(), before);
  EXPECT_EQ(f.dict.IndexAt(2).FirstWord, Text("c"));
}

// A block written elsewhere may store a shorter prefix than the headwords
// share; deleting the entry before it must not take more than it has.
TEST(ForeignFile, DeletingBeforeAShortPrefixKeepsTheNextHeadwordWhole) {
  DictImage image(0x0100, kBlock, 256);
  image.AddIndexEntry(0, "ab");
  image.SetBlock(0, EncodeEntry(0, "ab", "1") + EncodeEntry(2, "c", "2") + EncodeEntry(0, "abd", "3") + EndMark());
  EditFixture f(image);
  ASSERT_EQ(f.Delete("abc").Outcome, EditOutcome::Deleted);
  EXPECT_EQ(f.Block(0), Padded(EncodeEntry(0, "ab", "1") + EncodeEntry(0, "abd", "3") + EndMark(), kBlock));
  EXPECT_EQ(f.Words(), (Strings{"ab=1", "abd=3"}));
}

// With no entry at or after 40 % of the block, the last entry is split off;
// a block of one entry is not split, the new entry gets a block of its own.
TEST(NoSplitPoint, LargeEntriesGetBlocksOfTheirOwn) {
  const std::string big(150, 'b');
  struct Case {
    std::vector<std::vector<WordEntry>> blocks;
    std::string word;
    Strings index;  // first words in index order afterwards
    Strings words;
  };
  const std::vector<Case> cases = {
      {{{{"m", big, ""}}}, "z", {"m", "z"}, {"m=" + big, "z=" + big}},
      {{{{"m", big, ""}}}, "m", {"m", "m"}, {"m=" + big, "m=" + big}},
      {{{{"mmm", big, ""}}}, "m", {"m", "mmm"}, {"m=" + big, "mmm=" + big}},
      {{{{"b", std::string(45, '1'), ""}, {"c", std::string(45, '2'), ""}}},
       "d",
       {"b", "c"},  // split off, "c" leaves room for "d"
       {"b=" + std::string(45, '1'), "c=" + std::string(45, '2'), "d=" + big}},
  };
  for (const Case& c : cases) {
    EditFixture f(Blocks(c.blocks));
    ASSERT_EQ(f.Add(c.word, big).Outcome, EditOutcome::Added) << c.word;
    Strings index;
    for (std::uint16_t i = 1; i <= f.dict.IndexCount(); ++i) index.push_back(f.dict.IndexAt(i).FirstWord.str());
    EXPECT_EQ(index, c.index) << c.word;
    EXPECT_EQ(f.Words(), c.words) << c.word;
    const CheckReport report = f.Check();
    EXPECT_TRUE(report.Ok()) << c.word << ": " << report.Violation->Message;
  }
}

TEST(Refusals, AnEntryTooLargeForAnyBlockChangesNothing) {
  EditFixture f(Blocks({{{"a", "1", ""}}}));
  const std::string before = f.FileBytes();
  const EditResult result = f.Add("b", std::string(249, 't'));  // 1 + 249 + 8 > 256
  EXPECT_EQ(result.Outcome, EditOutcome::EntryTooLarge);
  EXPECT_EQ(result.Value, kBlock);
  EXPECT_EQ(f.Add("", "t").Outcome, EditOutcome::InvalidEntry);
  EXPECT_EQ(f.Add("b", std::string("t\0t", 3)).Outcome, EditOutcome::InvalidEntry);
  EXPECT_EQ(f.FileBytes(), before);
  EXPECT_EQ(f.Add("b", std::string(247, 't')).Outcome, EditOutcome::Added);  // exactly a block
}

TEST(Refusals, ADamagedBlockIsNotChanged) {
  DictImage image(0x0100, kBlock, 256);
  image.AddIndexEntry(0, "a");
  std::string block = EncodeEntry(0, "a", "1") + EncodeEntry(0, "b", "2");
  block[8] = '\x01';  // the second entry's length, 260, runs past the block
  image.SetBlock(0, block + EndMark());
  EditFixture f(image);
  const std::string before = f.FileBytes();
  const EditResult result = f.Add("c", "3");
  EXPECT_EQ(result.Outcome, EditOutcome::BlockDamaged);
  EXPECT_EQ(result.Value, 0u);
  EXPECT_EQ(f.FileBytes(), before);
}

// The block the index gives the word, and every block the edit writes, is
// checked as check checks it, and a refusal names check's first fault.
// "bz" would be appended to its full block, which would split it; "b" is
// reached past the end of the block before: a new one would go in front
// of it, and deleting it would take its block, and its fault, out of the
// index. A damaged block whose first headword only bounds the place ("aa"
// goes behind "a", in front of "b"), or whose last headword only bounds a sound block
// from below ("cc" splits the block after it), stops nothing.
TEST(Refusals, AnEditRefusesTheDamagedBlocksItWouldReadOrWrite) {
  const std::string t(60, 't');
  const DictImage disorder = Blocks({{{"b", t, ""}, {"ba", t, ""}, {"aa", t, ""}}, {{"c", "3", ""}}});
  DictImage strayAfterOne = Blocks({{{"a", "1", ""}}, {{"b", "2", ""}}});
  strayAfterOne.SetBlock(1, PackEntries({{"b", "2", ""}}) + "\x07");
  DictImage strayBeforeFull = Blocks({{{"a", "1", ""}}, {{"c", t, ""}, {"ca", t, ""}, {"cb", t, ""}}});
  strayBeforeFull.SetBlock(0, PackEntries({{"a", "1", ""}}) + "\x07");
  struct Case {
    const char* name;
    DictImage image;
    EditRequest edit;
    EditOutcome outcome;
    std::uint16_t indexCount;  // afterwards
  };
  const EditRequest addBz{EditKind::Add, Text("bz"), Text(t), Text()};
  const EditRequest addB{EditKind::Add, Text("b"), Text("new"), Text()};
  const EditRequest deleteB{EditKind::Delete, Text("b"), Text(), Text()};
  const EditRequest addAa{EditKind::Add, Text("aa"), Text("3"), Text()};
  const EditRequest addCc{EditKind::Add, Text("cc"), Text(t), Text()};
  const Case cases[] = {
      {"appended to a full block", disorder, addBz, EditOutcome::BlockDamaged, 2},
      {"in front of the next block's first", strayAfterOne, addB, EditOutcome::BlockDamaged, 2},
      {"emptying a block", strayAfterOne, deleteB, EditOutcome::BlockDamaged, 2},
      {"appended before a damaged block", strayAfterOne, addAa, EditOutcome::Added, 2},
      {"split beside a damaged block", strayBeforeFull, addCc, EditOutcome::Added, 3},
  };
  for (const Case& c : cases) {
    EditFixture f(c.image);
    const std::string before = f.FileBytes();
    const std::optional<CheckViolation> fault = f.Check().Violation;
    ASSERT_TRUE(fault.has_value()) << c.name;
    const EditResult result = f.dict.ApplyEdit(c.edit);
    EXPECT_EQ(result.Outcome, c.outcome) << c.name << ": " << DescribeEditResult(result);
    EXPECT_EQ(f.dict.IndexCount(), c.indexCount) << c.name;
    const std::optional<CheckViolation> after = f.Check().Violation;
    ASSERT_TRUE(after.has_value()) << c.name;
    EXPECT_EQ(DescribeViolation(*after), DescribeViolation(*fault)) << c.name;
    if (c.outcome != EditOutcome::BlockDamaged) continue;
    EXPECT_EQ(f.FileBytes(), before) << c.name;
    EXPECT_EQ(result.Value, fault->Place.Block) << c.name;
    ASSERT_TRUE(result.Damage.has_value()) << c.name;
    EXPECT_EQ(result.Damage->Fault, fault->Fault) << c.name;
    EXPECT_EQ(DescribeViolation(*result.Damage), DescribeViolation(*fault)) << c.name;
  }
}

TEST(Refusals, AnIndexThatCannotBeWrittenBackWholeRefusesEveryEdit) {
  struct Case {
    const char* name;
    DictImage image;
    EditBlocker blocker;
  };
  DictImage cut(0x0100, kBlock, 8);
  cut.SetIndexArea(
      std::string("\x00\x00"
                  "abcdef",
                  8));  // no terminator
  DictImage repeated = Blocks({{{"a", "1", ""}}, {{"b", "2", ""}}});
  repeated.SetIndexArea(IndexEntry(0, "a") + IndexEntry(0, "b"));
  for (const Case& c :
       {Case{"cut", cut, EditBlocker::IndexNotWhole}, Case{"repeated", repeated, EditBlocker::BlockNumberRepeated}}) {
    EditFixture f(c.image);
    const std::string before = f.FileBytes();
    EXPECT_FALSE(f.dict.Editable()) << c.name;
    EXPECT_EQ(f.dict.Refusal().Blocker, c.blocker) << c.name;
    EXPECT_EQ(f.dict.AddEntry(Text("c"), Text("3"), Text()).Outcome, EditOutcome::NotEditable) << c.name;
    EXPECT_EQ(f.dict.DeleteEntry(Text("a")).Outcome, EditOutcome::NotEditable) << c.name;
    EXPECT_EQ(f.dict.WriteIndex().Outcome, EditOutcome::NotEditable) << c.name;
    EXPECT_EQ(f.dict.WriteHeader().Outcome, EditOutcome::NotEditable) << c.name;
    EXPECT_EQ(f.FileBytes(), before) << c.name;
  }
}

// Edits on a file whose index the cheap checks reject would spread the
// damage: every one is refused with the fault, and the file keeps its bytes.
TEST(Refusals, AnIndexThatFailsTheChecksRefusesEveryEditWithTheFault) {
  struct Case {
    const char* name;
    DictImage image;
    std::size_t cutTo;  // 0: the whole file
    CheckFault fault;
  };
  const DictImage sound = Blocks({{{"a", "1", ""}}, {{"b", "2", ""}}});
  DictImage disorder = Blocks({{{"a", "1", ""}}, {{"b", "2", ""}}});
  disorder.SetIndexArea(IndexEntry(1, "b") + IndexEntry(0, "a"));
  disorder.SetIndexCount(2);
  DictImage miscounted = sound;
  miscounted.SetIndexCount(1);
  const std::size_t wholeFile = sound.Bytes().size();
  for (const Case& c : {Case{"cut short", sound, wholeFile - 1, CheckFault::BlockUnreadable},
                        Case{"out of order", disorder, 0, CheckFault::IndexOrder},
                        Case{"miscounted", miscounted, 0, CheckFault::IndexCountMismatch}}) {
    const std::string bytes = c.image.Bytes();
    EditFixture f(c.cutTo == 0 ? bytes : bytes.substr(0, c.cutTo), c.image.indexSize(), c.image.blockSize());
    const std::string before = f.FileBytes();
    for (const EditResult& result : {f.dict.AddEntry(Text("c"), Text("3"), Text()), f.dict.DeleteEntry(Text("a")),
                                     f.dict.ModifyEntry(Text("a"), Text("9"), Text())}) {
      EXPECT_EQ(result.Outcome, EditOutcome::NotEditable) << c.name;
      EXPECT_EQ(result.Refusal.Blocker, EditBlocker::IndexDamaged) << c.name;
      ASSERT_TRUE(result.Damage.has_value()) << c.name;
      EXPECT_EQ(result.Damage->Fault, c.fault) << c.name;
      EXPECT_NE(DescribeEditResult(result).find("quildo-tool repair"), std::string::npos) << c.name;
    }
    EXPECT_EQ(f.FileBytes(), before) << c.name;
  }
}

// Another program cuts the file short while it is open for editing.
TEST(Refusals, AFileCutShortAfterItWasOpenedRefusesEdits) {
  EditFixture f(Blocks({{{"a", "1", ""}}, {{"b", "2", ""}}}));
  ASSERT_EQ(f.Add("c", "3").Outcome, EditOutcome::Added);
  const std::string before = f.FileBytes();
  ASSERT_EQ(::truncate(f.path().c_str(), static_cast<off_t>(before.size() - 10)), 0);
  const EditResult result = f.Add("d", "4");
  EXPECT_EQ(result.Outcome, EditOutcome::NotEditable);
  ASSERT_TRUE(result.Damage.has_value());
  EXPECT_EQ(result.Damage->Fault, CheckFault::BlockUnreadable);
  EXPECT_EQ(result.Damage->Place.Block, 1);
  EXPECT_EQ(f.FileBytes(), before.substr(0, before.size() - 10));
}

TEST(Refusals, AFileThatMayOnlyBeReadIsReadButNotEdited) {
  if (geteuid() == 0) GTEST_SKIP() << "file modes do not bind the superuser";
  TempDir dir;
  const std::string path = dir.File("ro.dic");
  Blocks({{{"a", "1", ""}}}).WriteTo(path);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EditableDictionary dict;
  dict.Init(Text(path));
  EXPECT_TRUE(dict.Status().Ok());
  EXPECT_EQ(dict.Refusal().Blocker, EditBlocker::ReadOnly);
  EXPECT_EQ(dict.AddEntry(Text("b"), Text("2"), Text()).Outcome, EditOutcome::NotEditable);
  EXPECT_NE(DescribeRefusal(dict.Refusal()).find("Permission denied"), std::string::npos);
}

TEST(ModifyEntry, ReplacesAnEntryOrAddsAMissingOne) {
  EditFixture f(Blocks({{{"cat", "neko", ""}, {"dog", "inu", ""}}}));
  EXPECT_EQ(f.Modify("cat", "feline", "a cat").Outcome, EditOutcome::Modified);
  EXPECT_EQ(f.Modify("eel", "unagi").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.Words(), (Strings{"cat=feline", "dog=inu", "eel=unagi"}));
  EXPECT_TRUE(f.Check().Ok());
}

// When the addition fails, the deletion before it is undone too: the file
// keeps its bytes and the dictionary its state.
TEST(ModifyEntry, AnAdditionThatFailsLeavesEverythingAsItWas) {
  std::vector<WordEntry> full = {{"carrot", "ninjin", ""}};
  for (const WordEntry& e : RunOf("date", 1, 8)) full.push_back(e);
  EditFixture f(Blocks({{{"apple", "ringo", ""}}, full}, TightIndex({"apple", "carrot"})));
  const std::string before = f.FileBytes();
  const std::uint16_t entries = f.dict.EntryCount();
  for (const std::size_t length : {std::size_t{200}, std::size_t{250}}) {  // needs a split / fits no block
    const EditResult result = f.Modify("date", std::string(length, 'n'));
    EXPECT_EQ(result.Outcome, length == 200 ? EditOutcome::NoIndexRoom : EditOutcome::EntryTooLarge);
    EXPECT_EQ(f.FileBytes(), before) << length;
    EXPECT_EQ(f.dict.EntryCount(), entries) << length;
  }
  EXPECT_EQ(f.Words().size(), full.size() + 1);
  EXPECT_EQ(f.Modify("date", "short").Outcome, EditOutcome::Modified);
  EXPECT_TRUE(f.Check().Ok());
}

TEST(Lock, AnEditWaitsAtMostTheLockWaitAndThenChangesNothing) {
  EditFixture f(Blocks({{{"a", "1", ""}}}));
  const std::string before = f.FileBytes();
  f.dict.SetLockWait(std::chrono::milliseconds(20));
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    std::lock_guard<os::RecursiveTimedMutex> lock(f.dict.Lock());
    held = true;
    while (!release) std::this_thread::yield();
  });
  while (!held) std::this_thread::yield();
  EXPECT_EQ(f.dict.AddEntry(Text("b"), Text("2"), Text()).Outcome, EditOutcome::LockTimeout);
  EXPECT_EQ(f.dict.DeleteEntry(Text("a")).Outcome, EditOutcome::LockTimeout);
  EXPECT_EQ(f.dict.WriteIndex().Outcome, EditOutcome::LockTimeout);
  test::HitCollector hits;
  EXPECT_FALSE(f.dict.SearchTranslations(Text("1"), hits, ScanPause::None));
  release = true;
  holder.join();
  EXPECT_EQ(f.FileBytes(), before);
  EXPECT_TRUE(f.dict.SearchTranslations(Text("1"), hits, ScanPause::None));
  EXPECT_FALSE(hits.empty());
}

// The lock's owner may take it again: an addition that splits a block,
// made while the caller holds the lock, goes through.
TEST(Lock, ItsOwnerMayRequestItAgain) {
  EditFixture f(Blocks({RunOf("x", 1, 9)}));
  std::lock_guard<os::RecursiveTimedMutex> lock(f.dict.Lock());
  EXPECT_EQ(f.Add("x", std::string(30, 'n')).Outcome, EditOutcome::Added);
  EXPECT_EQ(f.dict.IndexCount(), 2);
}

}  // namespace
}  // namespace quildo::test
