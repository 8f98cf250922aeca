// The translation search, which scans from the end and only counts once its
// text is full, against the search entry by entry: every dictionary from
// slot 1 up, each entry in index order put in front of the hits before, the
// text made from the front of all of them, the rest counted.

#include <cstdio>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dict/entry_reader.h"
#include "search/search_text.h"
#include "search/translation_job.h"
#include "search_fixture.h"
#include "support/cp932_holds.h"

namespace quildo::test {
namespace {

struct Outcome {
  std::string text;
  std::size_t notShown = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << o.text.size() << " bytes, " << o.notShown << " not shown";
}

Outcome Modelled(const search::LexSlots& slots, const std::string& term) {
  std::deque<std::pair<std::string, std::string>> hits;
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    EntryReader entries(slots[s], LowestWord());
    ResultEntry e;
    while (entries.Next(e)) {
      if (HoldsTerm(e.Translation.view(), term)) hits.emplace_front(e.Word.str(), e.Translation.str());
    }
  }
  Outcome outcome;
  std::size_t lines = 0;
  for (const auto& [word, translation] : hits) {
    if (lines == search::kTranslationTextLines ||
        outcome.text.size() + word.size() + 1 + translation.size() + 2 > search::kTranslationTextSize) {
      break;
    }
    outcome.text += word + " " + translation + "\r\n";
    ++lines;
  }
  outcome.notShown = hits.size() - lines;
  return outcome;
}

std::string ModelledText(const search::LexSlots& slots, const std::string& term) { return Modelled(slots, term).text; }

// Headwords that name their dictionary, so that a text shows whose they are.
std::string Headword(char dictionary, int n) {
  char word[16];
  std::snprintf(word, sizeof word, "%c%05d", dictionary, n);
  return word;
}

std::vector<Pair> RandomPairs(std::mt19937& random, char dictionary, int count) {
  std::uniform_int_distribution<int> length(5, 40);
  std::uniform_int_distribution<int> letter(0, 2);
  std::vector<Pair> pairs;
  for (int n = 0; n < count; ++n) {
    std::string translation(static_cast<std::size_t>(length(random)), 'a');
    for (char& c : translation) c = static_cast<char>('a' + letter(random));
    pairs.emplace_back(Headword(dictionary, n), translation);
  }
  return pairs;
}

Outcome SearchedOutcome(const search::LexSlots& slots, const std::string& term, ScanPause pause = ScanPause::None) {
  const search::TranslationOutcome outcome = search::RunTranslationSearch(Text(term), slots, pause);
  EXPECT_TRUE(outcome.AllScanned) << term;
  return {outcome.TranslationText, outcome.NotShown};
}

std::string Searched(const search::LexSlots& slots, const std::string& term, ScanPause pause = ScanPause::None) {
  return SearchedOutcome(slots, term, pause).text;
}

// Three dictionaries of many blocks each, the last the smallest: a frequent
// term fills the text with the hits of the last two, across many blocks.
TEST(TranslationSearch, GivesTheTextOfTheSearchEntryByEntry) {
  std::mt19937 random(15);
  SlotFiles files;
  files.Add(RandomPairs(random, 'a', 2000), false, 1024);
  files.Add(RandomPairs(random, 'b', 2000), false, 64);
  files.Add(RandomPairs(random, 'c', 600), false, 256);
  const std::string frequent = Searched(files.slots, "ab");
  // What this case is about: a text full with the hits of two dictionaries.
  ASSERT_GT(frequent.size(), search::kTranslationTextSize - 100);
  ASSERT_EQ(frequent.rfind("c", 0), 0u);
  ASSERT_NE(frequent.find("\nb"), std::string::npos);
  ASSERT_EQ(frequent.find("\na"), std::string::npos);
  // The hits left out are counted, the first dictionary's among them.
  const Outcome modelled = Modelled(files.slots, "ab");
  ASSERT_GT(modelled.notShown, 1000u);
  EXPECT_EQ(SearchedOutcome(files.slots, "ab"), modelled);
  EXPECT_EQ(SearchedOutcome(files.slots, "ab", ScanPause::BeforeEachBlock), modelled);
  for (const std::string term : {"abcabca", "ccccccccccccc", "aaaaaaaabbb", "d"}) {
    EXPECT_EQ(SearchedOutcome(files.slots, term), Modelled(files.slots, term)) << term;
  }
}

// Entries whose lines are 40 bytes each, the first hits ones, the last
// `others` not.
std::vector<Pair> FortyByteLines(std::size_t hits, std::size_t others) {
  std::vector<Pair> pairs;
  for (std::size_t n = 0; n < hits + others; ++n) {
    pairs.emplace_back(Headword('w', static_cast<int>(n)), (n < hits ? "term" : "none") + std::string(27, 'z'));
  }
  return pairs;
}

// The block of each entry, in index order.
std::vector<std::uint16_t> EntryBlocks(Dictionary& dict) {
  std::vector<std::uint16_t> blocks;
  EntryReader entries(dict, LowestWord());
  ResultEntry e;
  while (entries.Next(e)) blocks.push_back(e.Block);
  return blocks;
}

// 1,024 lines of 40 bytes fill the text to its last byte. When the last of
// them that the text takes is the first entry of a block, or of the
// dictionary, it is shown, and none found before it, in its block's
// predecessor or in the dictionary before.
TEST(TranslationSearch, StopsWhereTheTextIsFullToTheLastByteAtABlocksStart) {
  const std::size_t fullLines = search::kTranslationTextSize / 40;
  // The entries that start a block, among some before the last 1,024.
  std::vector<std::size_t> starts;
  {
    SlotFiles probe;
    probe.Add(FortyByteLines(fullLines + 100, 0), false, 512);
    const std::vector<std::uint16_t> blocks = EntryBlocks(probe.slots[1]);
    for (std::size_t n = 1; n < 100; ++n) {
      if (blocks[n] != blocks[n - 1]) starts.push_back(n);
    }
  }
  ASSERT_GE(starts.size(), 2u);
  // 0: the first hit shown is the dictionary's first entry.
  for (const std::size_t first : {std::size_t{0}, starts[0], starts[1]}) {
    SlotFiles files;
    files.Add({{"a", "x term"}, {"b", "term y"}}, false, 64);
    files.Add(FortyByteLines(first + fullLines, 100 - first), false, 512);
    if (first > 0) {
      const std::vector<std::uint16_t> blocks = EntryBlocks(files.slots[2]);
      ASSERT_NE(blocks[first], blocks[first - 1]) << first;
      ASSERT_EQ(blocks[first], blocks[first + 1]) << first;  // more than one entry to the block
    }
    const std::string text = Searched(files.slots, "term");
    EXPECT_EQ(text.size(), search::kTranslationTextSize) << first;
    EXPECT_EQ(text.substr(text.size() - 40),
              Headword('w', static_cast<int>(first)) + " term" + std::string(27, 'z') + "\r\n")
        << first;
    EXPECT_EQ(text, ModelledText(files.slots, "term")) << first;
    // The second dictionary's hits before those shown, and both of the first's.
    EXPECT_EQ(SearchedOutcome(files.slots, "term").notShown, first + 2) << first;
  }
}

}  // namespace
}  // namespace quildo::test
