// The look-up in folded order: the order of case, width and kana kind, the
// entries that are the term itself first, across dictionaries, and indexes
// that go stale with an edit.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

#include "search/folded_indexes.h"
#include "search/folded_lookup.h"
#include "search_fixture.h"

namespace quildo::test {
namespace {

using search::LookupRun;
using Listed = std::vector<std::string>;

const std::string kFullBank = "\x82\x61\x82\x60\x82\x6D\x82\x6A";  // ＢＡＮＫ
const std::string kAkaru = "\x82\xA0\x82\xA9\x82\xE9";             // あかる
const std::string kAgaru = "\x82\xA0\x82\xAA\x82\xE9";             // あがる
const std::string kAkaruKatakana = "\x83\x41\x83\x4A\x83\x8B";     // アカル
const std::string kKana = "\x82\xA9\x82\xC8";                      // かな
const std::string kKanaKatakana = "\x83\x4A\x83\x69";              // カナ
const std::string kKanaHalfWidth = "\xB6\xC5";                     // ｶﾅ
const std::string kKanari = "\x82\xA9\x82\xC8\x82\xE8";            // かなり

struct FoldedLookups {
  FoldedLookups() { state.Reset(); }
  // The indexes of every slot, built now.
  void Index() {
    files.slots.Folded = &indexes;
    indexes.BuildNow(files.slots);
  }
  LookupRun Run(const std::string& term, std::uint8_t n) {
    return search::FoldedMergedLookup(Text(term), files.slots, n, state, *room);
  }
  // word/slot of each listed entry.
  Listed List() const {
    Listed listed;
    for (std::uint8_t i = 1; i <= state.List.Count; ++i) {
      const ResultEntry& e = state.List.Entries[i];
      listed.push_back(e.Word.str() + "/" + std::to_string(e.Slot));
    }
    return listed;
  }
  SlotFiles files;
  search::FoldedIndexes indexes;
  search::LookupState state;
  std::unique_ptr<search::FoldedRoom> room = std::make_unique<search::FoldedRoom>();
};

std::vector<Pair> Words(const std::vector<std::string>& words) {
  std::vector<Pair> pairs;
  for (const std::string& w : words) pairs.push_back({w, "t " + w});
  return pairs;
}

struct OrderCase {
  const char* Name;
  std::string Term;
  Listed Expected;  // the first entries listed, all from slot 1
};

class FoldedOrderCases : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FoldedOrderCases, ListsInFoldedOrderTheTermItselfFirst) {
  FoldedLookups l;
  l.files.Add(Words({"apple", "Bank", "bank", "BANK", kFullBank, "banks", "Bankside", "Bar", kAkaru, kAgaru, kKana,
                     kKanaKatakana, kKanaHalfWidth, kKanari, "internationalA", "Internationalb", "internationalc"}));
  l.Index();
  const OrderCase& c = GetParam();
  ASSERT_EQ(l.Run(c.Term, static_cast<std::uint8_t>(c.Expected.size())), LookupRun::CarriedOut);
  Listed expected;
  for (const std::string& w : c.Expected) expected.push_back(w + "/1");
  EXPECT_EQ(l.List(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FoldedOrderCases,
    ::testing::Values(OrderCase{"SmallLetters", "bank", {"bank", "BANK", "Bank", kFullBank, "banks", "Bankside"}},
                      OrderCase{"Capital", "Bank", {"Bank", "BANK", "bank", kFullBank, "banks", "Bankside"}},
                      OrderCase{"FullWidth", kFullBank, {kFullBank, "BANK", "Bank", "bank", "banks"}},
                      OrderCase{
                          "NoneIsTheTerm", "BAN", {"BANK", "Bank", "bank", kFullBank, "banks", "Bankside", "Bar"}},
                      OrderCase{"KatakanaFindsHiragana", kAkaruKatakana, {kAkaru, kAgaru, kKana}},
                      OrderCase{"VoicedIsAnotherWord", kAgaru, {kAgaru, kKana}},
                      OrderCase{"HalfWidthKana", kKanaHalfWidth, {kKanaHalfWidth, kKana, kKanaKatakana, kKanari}},
                      OrderCase{"Hiragana", kKana, {kKana, kKanaKatakana, kKanaHalfWidth, kKanari}},
                      OrderCase{"PastThePrefixCompared", "INTERNATIONALB", {"Internationalb", "internationalc"}}),
    [](const ::testing::TestParamInfo<OrderCase>& param) { return std::string(param.param.Name); });

TEST(FoldedLookup, TheTermItselfComesFirstFromEveryDictionary) {
  FoldedLookups l;
  l.files.Add(Words({"Bank", "bank", "bar"}));
  l.files.Add(Words({"BANK", "bank"}));
  l.Index();
  l.Run("BANK", 6);
  EXPECT_EQ(l.List(), (Listed{"BANK/2", "Bank/1", "bank/1", "bank/2", "bar/1"}));
  l.Run("bank", 3);
  EXPECT_EQ(l.List(), (Listed{"bank/1", "bank/2", "BANK/2"}));
  EXPECT_EQ(l.state.List.Entries[2].Translation, Text("t bank"));
}

TEST(FoldedLookup, ASlotWithoutIndexIsReadInByteOrder) {
  FoldedLookups l;
  l.files.Add(Words({"Bank", "bank"}));
  l.files.Add(Words({"Bank", "bank", "bar"}));
  l.Index();
  l.indexes.Stop();  // forgets both
  l.files.slots.Folded = &l.indexes;
  l.Run("bank", 5);
  EXPECT_EQ(l.List(), (Listed{"bank/1", "bank/2", "bar/2"}));
}

TEST(FoldedLookup, SkipsOnlyWhatCouldNotListOtherwise) {
  FoldedLookups l;
  l.files.Add(Words({"Bank", "bank", "bar", "bat"}));
  l.Index();
  ASSERT_EQ(l.Run("ba", 2), LookupRun::CarriedOut);
  EXPECT_EQ(l.List(), (Listed{"Bank/1", "bank/1"}));
  EXPECT_EQ(l.Run("BAN", 2), LookupRun::Skipped);   // nothing folds to "ba".."ban"
  EXPECT_EQ(l.Run("Bank", 2), LookupRun::Skipped);  // listed first already
  EXPECT_EQ(l.Run("bank", 2), LookupRun::CarriedOut);
  EXPECT_EQ(l.List(), (Listed{"bank/1", "Bank/1"}));
  // Of a folded form listed whole, no entry is "bANK".
  ASSERT_EQ(l.Run("ba", 3), LookupRun::CarriedOut);
  EXPECT_EQ(l.Run("bANK", 3), LookupRun::Skipped);
  EXPECT_EQ(l.Run("bar", 3), LookupRun::CarriedOut);
  EXPECT_EQ(l.List(), (Listed{"bar/1", "bat/1"}));
}

// Typing on one state, with its skips and the places it goes on from,
// lists what a look-up of each term afresh lists.
TEST(FoldedLookup, TypingListsWhatAFreshLookUpLists) {
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) {
    std::string w = {static_cast<char>('a' + i % 5), static_cast<char>('a' + i / 5 % 4),
                     static_cast<char>('a' + i / 20 % 3)};
    w += std::string(static_cast<std::size_t>(i % 4), 'x');
    if (i % 3 != 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::vector<std::string> half[2];
  for (std::size_t i = 0; i < words.size(); ++i) half[i % 2].push_back(words[i]);
  FoldedLookups typing;
  typing.files.Add(Words(half[0]));
  typing.files.Add(Words(half[1]));
  typing.Index();
  const std::vector<std::string> terms = {"b",  "ba",   "bac",   "bacx", "BACXX", "bacxxx", "bacx", "ba",  "B",   "c",
                                          "cb", "cbax", "Cbaxx", "d",    "e",     "ea",     "ec",   "ecc", "ecd", "z"};
  for (const std::string& term : terms) {
    typing.Run(term, 4);
    FoldedLookups fresh;
    fresh.files.slots = typing.files.slots;
    fresh.state.PreviousTerm = HighestWord();  // nothing to skip
    ASSERT_EQ(fresh.Run(term, 4), LookupRun::CarriedOut);
    EXPECT_EQ(typing.List(), fresh.List()) << term;
  }
}

// The list as it must be: every entry of every dictionary from the term's
// folded form on, those that are the term first, then by folded form and
// bytes, the same headword in slot order.
Listed ReferenceList(const std::vector<std::vector<std::string>>& dicts, const std::string& term, std::size_t n) {
  struct Candidate {
    bool Exact;
    std::string Folded, Word;
    std::size_t Slot;
  };
  const std::string folded = search::FoldToString(term);
  std::vector<Candidate> all;
  for (std::size_t d = 0; d < dicts.size(); ++d) {
    for (const std::string& w : dicts[d]) {
      if (search::FoldToString(w) >= folded) all.push_back({w == term, search::FoldToString(w), w, d + 1});
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(b.Exact, a.Folded, a.Word, a.Slot) < std::tie(a.Exact, b.Folded, b.Word, b.Slot);
  });
  Listed listed;
  for (std::size_t i = 0; i < std::min(n, all.size()); ++i)
    listed.push_back(all[i].Word + "/" + std::to_string(all[i].Slot));
  return listed;
}

// Over dictionaries that each hold a share of one run of words, so that a
// list takes a few entries of each and leaves most of what follows the term
// in each of them unread; and over one that holds what the others lack.
TEST(FoldedLookup, ListsFromEveryDictionaryWhatAllTheirEntriesInOrderList) {
  std::vector<std::vector<std::string>> dicts(4);
  for (int i = 0; i < 160; ++i) {
    std::string w = {static_cast<char>('a' + i / 40), static_cast<char>('a' + i / 8 % 5),
                     static_cast<char>('a' + i % 8)};
    if (i % 3 == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    if (i % 10 == 0) w += "internationally";  // folded past the prefix the index holds
    dicts[static_cast<std::size_t>(i % 3)].push_back(w);
  }
  dicts[3] = {"Bank", "bank", "BANK", kFullBank, "banks", "dz", "dzz"};
  dicts[1].push_back("bank");
  FoldedLookups l;
  for (std::vector<std::string>& words : dicts) {
    std::sort(words.begin(), words.end());
    l.files.Add(Words(words));
  }
  l.Index();
  const std::vector<std::string> terms = {
      "a",     "ab", "Abc", "b", "ba", "bank", "BANK", "banks", "bb", "c", "cd", "ceh", "aaainternationallz",
      "aaint", "d",  "dz",  "e"};
  for (const std::uint8_t n : {std::uint8_t{1}, std::uint8_t{3}, std::uint8_t{7}, std::uint8_t{20}}) {
    for (const std::string& term : terms) {
      l.Run(term, n);
      EXPECT_EQ(l.List(), ReferenceList(dicts, term, n)) << term << " " << int(n);
    }
  }
}

// Waits until the slot's index is current for its dictionary as a look-up
// finds it, asking for it as a look-up would: the file just written looks
// changed to each look at it for a moment.
bool IndexCurrent(search::FoldedIndexes& indexes, Dictionary& dict, std::uint8_t slot) {
  for (int i = 0; i < 500; ++i) {
    {
      const std::lock_guard<os::RecursiveTimedMutex> hold(dict.Lock());
      dict.FollowFile();
      const std::shared_ptr<const search::FoldedIndex> index = indexes.Current(slot);
      if (index && index->CurrentFor(dict)) return true;
    }
    indexes.Want(slot);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(FoldedLookup, AnEditMakesTheIndexStaleAndItIsBuiltAgain) {
  FoldedLookups l;
  l.files.Add(Words({"apple"}));
  std::vector<Pair> words;
  for (int i = 0; i < 40; ++i) words.push_back({"k" + std::to_string(100 + i), "v"});
  for (const char* w : {"yak", "zoo"}) words.push_back({w, "v"});
  l.files.Add(words, true);
  l.files.slots.Folded = &l.indexes;
  l.indexes.StartBuilding(l.files.slots);
  EditableDictionary& dict = l.files.Editable(2);
  ASSERT_TRUE(IndexCurrent(l.indexes, dict, 2));
  // "zeal" takes the place in the file that the index names for "zoo".
  ASSERT_TRUE(dict.AddEntry(Text("zeal"), Text("nesshin"), Text()).Changed());
  ASSERT_TRUE(dict.AddEntry(Text("Zebra"), Text("shimauma"), Text()).Changed());
  EXPECT_FALSE(l.indexes.Current(2)->CurrentFor(dict));
  // Until it is built again the slot is read in byte order, where "Zebra"
  // sorts before "zebra"; the stale index's places are not read.
  l.Run("zebra", 2);
  EXPECT_EQ(l.List(), (Listed{"zoo/2"}));
  ASSERT_TRUE(IndexCurrent(l.indexes, dict, 2));
  l.Run("zebra", 2);
  EXPECT_EQ(l.List(), (Listed{"Zebra/2", "zoo/2"}));
  EXPECT_EQ(l.state.List.Entries[1].Translation, Text("shimauma"));
}

// The window's look-up worker reads while the window edits and the builder
// builds again: every look-up sees a whole index or none, and once the
// edits end the folded look-up finds each added word.
TEST(FoldedLookup, LookUpsOnAnotherThreadMeetEditsAndRebuilds) {
  FoldedLookups l;
  l.files.Add(Words({"Apple", "bank", "Cherry"}));
  l.files.Add(Words({"Bank", "date"}), true);
  l.files.slots.Folded = &l.indexes;
  l.indexes.StartBuilding(l.files.slots);
  EditableDictionary& dict = l.files.Editable(2);
  std::atomic<bool> editing{true};
  std::thread worker([&] {
    search::LookupState state;
    state.Reset();
    auto room = std::make_unique<search::FoldedRoom>();
    const std::vector<std::string> terms = {"b", "ba", "BAN", "bank", "c", "w", "wo", "Wor"};
    for (std::size_t i = 0; editing || i < terms.size(); ++i) {
      search::FoldedMergedLookup(Text(terms[i % terms.size()]), l.files.slots, 5, state, *room);
    }
  });
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(dict.AddEntry(Text("Word" + std::to_string(10 + i)), Text("w"), Text()).Changed());
  }
  editing = false;
  worker.join();
  ASSERT_TRUE(IndexCurrent(l.indexes, dict, 2));
  l.Run("word3", 3);
  EXPECT_EQ(l.List(), (Listed{"Word30/2", "Word31/2", "Word32/2"}));
}

}  // namespace
}  // namespace quildo::test
