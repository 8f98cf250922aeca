// The merged look-up across dictionaries: order, ties, the skip test and
// the saved cursors.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "dict/memory_file_store.h"

#include "search/lookup_job.h"
#include "search/merged_lookup.h"
#include "search_fixture.h"
#include "support/dict_image.h"

namespace quildo::test {
namespace {

using search::LookupRun;
using search::LookupState;
using search::MergedLookup;
using Listed = std::vector<std::string>;

// word/slot of each listed entry.
Listed List(const LookupState& state) {
  Listed listed;
  for (std::uint8_t i = 1; i <= state.List.Count; ++i) {
    const ResultEntry& e = state.List.Entries[i];
    listed.push_back(e.Word.str() + "/" + std::to_string(e.Slot));
  }
  return listed;
}

struct Lookups {
  Lookups() { state.Reset(); }
  LookupRun Run(const std::string& term, std::uint8_t n) { return MergedLookup(Text(term), files.slots, n, state); }
  SlotFiles files;
  LookupState state;
};

TEST(MergedLookup, MergesTheAdditionalDictionariesBehindEqualHeadwords) {
  Lookups l;
  l.files.Add({{"ant", "ari"}, {"bee", "hachi"}, {"cat", "neko"}, {"dog", "inu"}});
  l.files.Add({{"bee", "mitsubachi"}, {"bees", "hachitachi"}});
  ASSERT_EQ(l.Run("ant", 4), LookupRun::CarriedOut);
  EXPECT_EQ(List(l.state), (Listed{"ant/1", "bee/1", "bee/2", "bees/2"}));
  EXPECT_EQ(l.state.List.Entries[3].Translation, Text("mitsubachi"));
}

TEST(MergedLookup, AnAdditionalDictionaryMayComeFirst) {
  Lookups l;
  l.files.Add({{"y", "1"}, {"z", "1"}});
  l.files.Add({{"x", "2"}, {"y", "2"}});
  l.Run("x", 3);
  EXPECT_EQ(List(l.state), (Listed{"x/2", "y/1", "y/2"}));
  // Past every headword of the main dictionary, only slot 2 lists.
  Lookups m;
  m.files.Add({{"a", "1"}});
  m.files.Add({{"b", "2"}, {"c", "2"}});
  m.Run("b", 5);
  EXPECT_EQ(List(m.state), (Listed{"b/2", "c/2"}));
}

// A damaged main dictionary whose headwords are out of order: its entries
// keep their order, and the others' go behind the last listed entry whose
// headword is not above theirs.
TEST(MergedLookup, MergesIntoAMainDictionaryOutOfOrder) {
  test::DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "a");
  image.SetBlock(0, test::PackEntries({{"x", "1", ""}, {"y", "1", ""}, {"a", "1", ""}, {"m", "1", ""}}));
  for (const std::uint8_t n : {5, 4}) {
    Lookups l;
    l.files.AddFile(image.Bytes());
    l.files.Add({{"b", "2"}, {"n", "2"}});
    ASSERT_EQ(l.Run("a", n), LookupRun::CarriedOut);
    // A full list lets its last entry go.
    EXPECT_EQ(List(l.state),
              n == 5 ? (Listed{"x/1", "y/1", "a/1", "b/2", "m/1"}) : (Listed{"x/1", "y/1", "a/1", "b/2"}));
  }
}

TEST(MergedLookup, SkipsWhatCouldNotComeOutOtherwise) {
  Lookups l;
  l.files.Add({{"apple", "ringo"}, {"apply", "tekiyou"}, {"banana", "banana"}});
  l.files.Add({{"cherry", "sakuranbo"}});
  // Right after start, an empty term is skipped and lists nothing.
  EXPECT_EQ(l.Run("", 2), LookupRun::Skipped);
  EXPECT_EQ(l.state.List.Count, 0);
  ASSERT_EQ(l.Run("app", 2), LookupRun::CarriedOut);
  EXPECT_EQ(List(l.state), (Listed{"apple/1", "apply/1"}));
  // appl lies between app and apple: the list could not change.
  EXPECT_EQ(l.Run("appl", 2), LookupRun::Skipped);
  EXPECT_EQ(l.state.PreviousTerm, Text("app"));
  EXPECT_EQ(l.Run("b", 2), LookupRun::CarriedOut);
  EXPECT_EQ(List(l.state), (Listed{"banana/1", "cherry/2"}));
  // An empty term after another is carried out, a second one is not.
  EXPECT_EQ(l.Run("", 2), LookupRun::CarriedOut);
  EXPECT_EQ(List(l.state), (Listed{"apple/1", "apply/1"}));
  EXPECT_EQ(l.Run("", 2), LookupRun::Skipped);
}

TEST(MergedLookup, NothingAtOrAfterTheTerm) {
  for (const std::uint8_t n : {1, 3}) {
    Lookups l;
    l.files.Add({{"a", "1"}});
    l.files.Add({{"b", "2"}});
    ASSERT_EQ(l.Run("c", n), LookupRun::CarriedOut);
    EXPECT_EQ(l.state.List.Count, 0);
    EXPECT_EQ(l.state.List.Entries[1].Word, n == 1 ? HighestWord() : Text());
    // With one entry wanted, every later term is skipped; otherwise not.
    EXPECT_EQ(l.Run("d", n), n == 1 ? LookupRun::Skipped : LookupRun::CarriedOut);
  }
}

TEST(MergedLookup, NoEntryWantedListsNothingAndReadsNoDictionary) {
  Lookups l;
  l.files.Add({{"a", "1"}});
  l.files.Add({{"a", "2"}, {"b", "2"}});
  ASSERT_EQ(l.Run("a", 0), LookupRun::CarriedOut);
  EXPECT_EQ(l.state.List.Count, 0);
  EXPECT_EQ(l.state.Cursors[2].At.Block, format::kNoBlock);
}

TEST(MergedLookup, ResumesFromSavedCursorsAsAFreshLookupWould) {
  std::vector<Pair> main;
  std::vector<Pair> extra;
  for (int i = 0; i < 200; ++i) {
    main.push_back({"w" + std::to_string(1000 + 2 * i), "m"});
    extra.push_back({"w" + std::to_string(1001 + 2 * i), "x"});
  }
  Lookups typing;
  typing.files.Add(main);
  typing.files.Add(extra);
  for (const char* term : {"w1", "w11", "w110", "w1101", "w12", "w13", "w1305"}) {
    typing.Run(term, 5);
    Lookups fresh;
    fresh.files.Add(main);
    fresh.files.Add(extra);
    fresh.Run(term, 5);
    EXPECT_EQ(List(typing.state), List(fresh.state)) << term;
  }
}

// A cursor saved before an edit of its dictionary is not resumed from.
TEST(MergedLookup, AnEditedDictionaryIsReadAfresh) {
  Lookups l;
  l.files.Add({{"a", "1"}});
  std::vector<Pair> words;
  for (int i = 0; i < 60; ++i) words.push_back({"k" + std::to_string(100 + i), "v"});
  l.files.Add(words, true);
  l.Run("k120", 3);
  EditableDictionary& dict = l.files.Editable(2);
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(dict.AddEntry(Text("k125" + std::to_string(i)), Text("new"), Text()).Changed());
  }
  l.Run("k1251", 3);
  EXPECT_EQ(List(l.state), (Listed{"k1251/2", "k12510/2", "k12511/2"}));
}

TEST(MergedLookup, ALockedDictionaryAbandonsTheLookUpAndChangesNothing) {
  Lookups l;
  l.files.Add({{"a", "1"}});
  l.files.Add({{"b", "2"}});
  l.files.slots[2].SetLockWait(std::chrono::milliseconds(10));
  const EntryCursor before = l.state.Cursors[1].Mark;
  std::thread holder;
  {
    std::unique_lock<os::RecursiveTimedMutex> held(l.files.slots[2].Lock());
    // The lock is this thread's; the look-up must run on another one.
    holder = std::thread([&] { EXPECT_EQ(l.Run("a", 3), LookupRun::Abandoned); });
    holder.join();
  }
  EXPECT_EQ(l.state.List.Count, 0);
  EXPECT_TRUE(l.state.PreviousTerm.empty());
  // Slot 1 was read before slot 2's lock was waited for: its resume point
  // is put back.
  EXPECT_EQ(l.state.Cursors[1].Mark.IndexPos, before.IndexPos);
  EXPECT_EQ(l.state.Cursors[1].Mark.Word, before.Word);
  EXPECT_EQ(l.state.Cursors[1].Mark.Block, before.Block);
  EXPECT_EQ(l.Run("a", 3), LookupRun::CarriedOut);
  EXPECT_EQ(List(l.state), (Listed{"a/1", "b/2"}));
}

// A run of one headword over several small blocks, listed while another
// thread adds and deletes a headword behind it: every state of the file
// lists the run alone, so a list that lost part of it met an edit between
// two of its blocks and went on in the file as it was after the edit.
TEST(MergedLookup, AnEditBetweenTwoBlocksOfASlotLeavesTheListAsOneStateShowsIt) {
  constexpr int kRun = 20;
  constexpr int kEdits = 4000;
  std::vector<BuildEntry> entries{{Text("a"), Text("first"), Text()}};
  for (int i = 0; i < kRun; ++i) entries.push_back({Text("m"), Text("t" + std::to_string(10 + i)), Text()});
  BuildOptions options;
  options.BlockSize = 64;
  options.MinIndexSize = 4096;
  MemoryFiles files;
  files.Put("run.dic", BuildDictionary(entries, options).Bytes);
  EditableDictionary dict(files);
  dict.Init(Text("run.dic"));
  ASSERT_TRUE(dict.Editable());
  search::LexSlots slots;
  slots.Slot[1] = &dict;
  slots.Count = 1;
  LookupState state;
  state.Reset();
  ASSERT_EQ(MergedLookup(Text("m"), slots, kRun, state), LookupRun::CarriedOut);
  const Listed whole = List(state);
  ASSERT_EQ(whole, Listed(kRun, "m/1"));

  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kEdits; ++i) {
      const EditResult result =
          i % 2 == 0 ? dict.AddEntry(Text("z"), Text("late"), Text()) : dict.DeleteEntry(Text("z"));
      EXPECT_TRUE(result.Changed()) << DescribeEditResult(result);
    }
    done.store(true);
  });
  int wrong = 0;
  int lists = 0;
  while (!done.load()) {
    state.Stale = true;  // as after an edit: carried out whatever the term
    ASSERT_EQ(MergedLookup(Text("m"), slots, kRun, state), LookupRun::CarriedOut);
    ++lists;
    if (List(state) != whole && wrong++ == 0) ADD_FAILURE() << ::testing::PrintToString(List(state));
  }
  writer.join();
  EXPECT_EQ(wrong, 0) << "of " << lists << " lists";
}

// A term looked up again with another room is read and shown again, up to
// the longest list; the same room again is skipped.
TEST(LookupJob, TheSameTermWithAnotherRoomIsListedAgain) {
  SlotFiles files;
  std::vector<Pair> pairs;
  for (int i = 100; i < 250; ++i) pairs.emplace_back("a" + std::to_string(i), "x");
  files.Add(pairs);
  search::LookupJob job(files.slots);
  const struct {
    std::uint8_t room;
    int posted;  // the entries published, -1 for none
  } steps[] = {{5, 5}, {30, 30}, {30, -1}, {3, 3}, {200, search::kMaxListItems}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.room);
    const search::LookupOutcome outcome = job.Run(Text("a"), step.room);
    EXPECT_EQ(outcome.Posted ? outcome.Posted->List.Count : -1, step.posted);
  }
}

TEST(FetchExampleOf, ReadsTheExampleFromTheEntrysOwnSlot) {
  Lookups l;
  l.files.Add({{"a", "1", ""}, {"c", "3", "see"}});
  l.files.Add({{"b", "2", "bee"}});
  l.Run("a", 3);
  ASSERT_EQ(List(l.state), (Listed{"a/1", "b/2", "c/1"}));
  const char* examples[] = {"", "bee", "see"};
  for (std::uint8_t i = 1; i <= 3; ++i) {
    ResultEntry entry = l.state.List.Entries[i];
    EXPECT_TRUE(search::FetchExampleOf(l.files.slots, entry));
    EXPECT_EQ(entry.Example, Text(examples[i - 1])) << int{i};
  }
}

}  // namespace
}  // namespace quildo::test
