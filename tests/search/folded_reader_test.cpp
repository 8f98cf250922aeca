// Entries read by their place in the file, in any order: each must be the
// entry a walk of its block from the start finds there, however far the
// reader's last walk went and wherever it starts again.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "search/folded_reader.h"
#include "search_fixture.h"

namespace quildo::test {
namespace {

struct Placed {
  std::uint16_t Block;
  std::uint16_t Pos;
  std::string Word;
  std::string Translation;
};

// Every entry of dict with its place, as a walk from the first finds them.
std::vector<Placed> WalkAll(Dictionary& dict) {
  std::vector<Placed> all;
  BlockCursor reader;
  ResultEntry entry;
  if (!dict.Lookup(LowestWord(), reader)) return all;
  while (dict.Next(reader, entry)) {
    const EntryCursor& at = reader.At;
    const auto pos = static_cast<std::uint16_t>(at.EntryPos - at.EntryLength - format::kEntryHeadSize);
    all.push_back({entry.Block, pos, entry.Word.str(), entry.Translation.str()});
  }
  return all;
}

// Headwords that share long prefixes with the one before (past eight and
// sixteen bytes), short ones between, and their translations, in blocks of
// 256 bytes: several blocks, each ending on an entry close to its end.
std::vector<Pair> Entries() {
  std::vector<Pair> pairs;
  for (int i = 0; i < 120; ++i) {
    std::string w(1, static_cast<char>('a' + i / 20));
    if (i % 4 != 0) w += (i % 2 != 0 ? "ndividualisticallyseparate" : "nterchangeablyinterwoven");
    w += std::string(static_cast<std::size_t>(i % 7), 'q');
    w += std::to_string(100 + i);
    pairs.push_back({w, "t" + std::to_string(i)});
  }
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.word < b.word; });
  return pairs;
}

// Orders of reading, as indexes into the walk's entries; kNewLookUp begins
// another look-up.
constexpr int kNewLookUp = -1;
using Order = std::vector<int>;

struct OrderCase {
  const char* Name;
  std::function<Order(const std::vector<Placed>&)> Make;
};

bool FirstOfBlock(const std::vector<Placed>& all, std::size_t i) { return i == 0 || all[i - 1].Block != all[i].Block; }
bool LastOfBlock(const std::vector<Placed>& all, std::size_t i) {
  return i + 1 == all.size() || all[i + 1].Block != all[i].Block;
}

const OrderCase kOrders[] = {
    {"Forward",
     [](const std::vector<Placed>& all) {
       Order o;
       for (std::size_t i = 0; i < all.size(); ++i) o.push_back(static_cast<int>(i));
       return o;
     }},
    {"Backward",
     [](const std::vector<Placed>& all) {
       Order o;
       for (std::size_t i = all.size(); i-- > 0;) o.push_back(static_cast<int>(i));
       return o;
     }},
    // The last entry of each block, then its first, then the last again.
    {"BlockEnds",
     [](const std::vector<Placed>& all) {
       Order o;
       std::size_t first = 0;
       for (std::size_t i = 0; i < all.size(); ++i) {
         if (FirstOfBlock(all, i)) first = i;
         if (LastOfBlock(all, i))
           o.insert(o.end(), {static_cast<int>(i), static_cast<int>(first), static_cast<int>(i)});
       }
       return o;
     }},
    // A look-up reads on from an entry, the next one from its second and
    // back to the first: the first of a look-up is where the next may go
    // back to, and a place before it is walked to from the block's start.
    {"BackToTheLookUpsFirst",
     [](const std::vector<Placed>& all) {
       Order o;
       for (int i = 1; i + 3 < static_cast<int>(all.size()); i += 3)
         o.insert(o.end(), {kNewLookUp, i, i + 2, i + 3, kNewLookUp, i + 1, i, i + 3, i - 1});
       return o;
     }},
    // As above, the walk gone on to the block's last entry between.
    {"BackToTheLookUpsFirstFromTheBlocksEnd",
     [](const std::vector<Placed>& all) {
       Order o;
       for (std::size_t i = 0; i + 1 < all.size(); ++i) {
         std::size_t last = i;
         while (!LastOfBlock(all, last)) ++last;
         o.insert(o.end(),
                  {kNewLookUp, static_cast<int>(i), static_cast<int>(last), kNewLookUp, static_cast<int>(i + 1)});
       }
       return o;
     }},
    // Between three blocks, more than the reader holds at once.
    {"AcrossThreeBlocks",
     [](const std::vector<Placed>& all) {
       Order o;
       const int n = static_cast<int>(all.size());
       for (int i = 0; i < n / 3; ++i) o.insert(o.end(), {n - 1 - i, i, n / 2 + i, kNewLookUp, n / 2 - i});
       return o;
     }},
};

class PlacedReads : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PlacedReads, GiveTheEntryTheWalkFromTheBlocksStartFinds) {
  SlotFiles files;
  files.Add(Entries(), false, 256);
  Dictionary& dict = files.slots[1];
  const std::lock_guard<os::RecursiveTimedMutex> hold(dict.Lock());
  const std::vector<Placed> all = WalkAll(dict);
  ASSERT_EQ(all.size(), 120u);
  std::size_t blocks = 0;
  for (std::size_t i = 0; i < all.size(); ++i) blocks += FirstOfBlock(all, i);
  ASSERT_GE(blocks, 4u);
  auto reader = std::make_unique<search::PlacedReader>();
  ResultEntry entry;
  Text word;
  for (const int i : GetParam().Make(all)) {
    if (i == kNewLookUp) {
      reader->BeginLookUp();
      continue;
    }
    const Placed& p = all[static_cast<std::size_t>(i)];
    ASSERT_TRUE(reader->ReadWord(dict, p.Block, p.Pos, word)) << i;
    EXPECT_EQ(word.str(), p.Word) << i;
    ASSERT_TRUE(reader->Read(dict, p.Block, p.Pos, entry)) << i;
    EXPECT_EQ(entry.Word.str(), p.Word) << i;
    EXPECT_EQ(entry.Translation.str(), p.Translation) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, PlacedReads, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<OrderCase>& param) {
                           return std::string(param.param.Name);
                         });

TEST(PlacedReader, APlaceBetweenEntriesIsNoEntry) {
  SlotFiles files;
  files.Add(Entries(), false, 256);
  Dictionary& dict = files.slots[1];
  const std::lock_guard<os::RecursiveTimedMutex> hold(dict.Lock());
  const std::vector<Placed> all = WalkAll(dict);
  search::PlacedReader reader;
  Text word;
  EXPECT_FALSE(reader.ReadWord(dict, all[2].Block, static_cast<std::uint16_t>(all[2].Pos + 1), word));
  EXPECT_TRUE(reader.ReadWord(dict, all[2].Block, all[2].Pos, word));
  EXPECT_EQ(word.str(), all[2].Word);
}

}  // namespace
}  // namespace quildo::test
