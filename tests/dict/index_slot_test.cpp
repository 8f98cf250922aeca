// The in-memory index of the editable dictionary: slots, block numbers and
// the room test of the index area.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict/check.h"
#include "dict/edit_fixture.h"
#include "dict/index_codec.h"
#include "dict/index_slots.h"
#include "dict/lock_hold.h"

namespace quildo::test {
namespace {

// Opens the slot operations for the tests.
class SlotDictionary : public EditableDictionary {
 public:
  using EditableDictionary::InsertIndexSlot;
  using EditableDictionary::RemoveIndexSlot;
  using EditableDictionary::SetIndexWord;

  std::uint16_t Insert(const std::string& word) {
    std::uint16_t block = 0;
    std::uint16_t position = 0;
    const UntimedHold hold(Lock());
    InsertIndexSlot(Text(word), block, position);
    lastPosition = position;
    return block;
  }
  std::uint16_t lastPosition = 0;
};

struct SlotFile {
  explicit SlotFile(const DictImage& image) {
    image.WriteTo(dir.File("slots.dic"));
    dict.Init(Text(dir.File("slots.dic")));
  }
  TempDir dir;
  SlotDictionary dict;
};

DictImage ThreeBlocks(std::uint16_t indexSize = 256) {
  DictImage image(0x0100, 64, indexSize);
  image.AddIndexEntry(0, "bb");
  image.AddIndexEntry(1, "dd");
  image.AddIndexEntry(3, "ff");
  return image;
}

TEST(InsertIndexSlot, TakesTheLowestFreeBlockNumber) {
  SlotFile f(ThreeBlocks());
  EXPECT_TRUE(f.dict.UsedBlocks().Contains(3));
  EXPECT_FALSE(f.dict.UsedBlocks().Contains(2));
  EXPECT_EQ(f.dict.Insert("gg"), 2);
  EXPECT_EQ(f.dict.Insert("hh"), 4);
  {
    const UntimedHold hold(f.dict.Lock());
    f.dict.RemoveIndexSlot(2);  // the slot of block 1
  }
  EXPECT_EQ(f.dict.Insert("ii"), 1);
  EXPECT_EQ(f.dict.BlockCount(), 5);
}

// The walk that read the index found it in order; a word changed since
// is checked anew.
TEST(IndexSlots, TheCheckWalksAnIndexChangedSinceItWasRead) {
  SlotFile f(ThreeBlocks());
  // (Its blocks are not in the file: the fixture writes no block bodies.)
  ASSERT_EQ(CheckIndex(f.dict).value_or(CheckViolation{}).Fault, CheckFault::BlockUnreadable);
  {
    const UntimedHold hold(f.dict.Lock());
    f.dict.SetIndexWord(Text("ee"), 1);
  }
  const std::optional<CheckViolation> found = CheckIndex(f.dict);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->Fault, CheckFault::IndexOrder);
  EXPECT_EQ(found->Place.IndexPos, 2);
}

TEST(InsertIndexSlot, AnEqualFirstWordGoesDirectlyBehind) {
  SlotFile f(ThreeBlocks());
  const std::uint16_t block = f.dict.Insert("dd");
  EXPECT_EQ(f.dict.lastPosition, 3);
  EXPECT_EQ(f.dict.IndexAt(3).Block, block);
  EXPECT_EQ(f.dict.IndexAt(4).Block, 3);
  EXPECT_EQ(f.dict.IndexAt(5).FirstWord, HighestWord());
}

// Three entries of 2-byte words take 15 bytes, a fourth 5 more, and the
// terminator 3: an area of 23 bytes takes the fourth, one of 22 does not.
TEST(InsertIndexSlot, RoomTestCountsEveryEntryAndTheTerminator) {
  for (const std::uint16_t size : {22, 23}) {
    SlotFile f(ThreeBlocks(size));
    ASSERT_TRUE(f.dict.Editable()) << size;
    f.dict.Insert("gg");
    if (size == 23) {
      EXPECT_EQ(f.dict.lastPosition, 4);
      EXPECT_EQ(f.dict.IndexCount(), 4);
    } else {
      EXPECT_EQ(f.dict.lastPosition, 0xFFFF);
      EXPECT_EQ(f.dict.IndexCount(), 3);
      EXPECT_FALSE(f.dict.UsedBlocks().Contains(2));
    }
  }
}

TEST(InsertIndexSlot, NoRoomBeyond4096Entries) {
  DictImage image(0x0100, 16, 65535);
  for (std::uint16_t i = 0; i < 4096; ++i) {
    char word[8];
    std::snprintf(word, sizeof word, "w%04u", i);
    image.AddIndexEntry(i, word);
  }
  SlotFile f(image);
  ASSERT_TRUE(f.dict.Editable());
  f.dict.Insert("zz");
  EXPECT_EQ(f.dict.lastPosition, 0xFFFF);
  EXPECT_EQ(f.dict.IndexCount(), 4096);
}

// Block numbers go up to 32766; the set must hold them all.
TEST(UsedBlocks, CoversEveryBlockNumberTheFormatAllows) {
  DictImage image(0x0100, 16, 64);
  image.AddIndexEntry(32766, "a");
  image.AddIndexEntry(5000, "b");
  SlotFile f(image);
  EXPECT_TRUE(f.dict.UsedBlocks().Contains(32766));
  EXPECT_TRUE(f.dict.UsedBlocks().Contains(5000));
  EXPECT_EQ(f.dict.Insert("c"), 0);
}

}  // namespace
}  // namespace quildo::test

namespace quildo::test {
namespace {

// The area that the model's slots (between the sentinels) encode to.
std::vector<std::uint8_t> ModelArea(const std::vector<IndexSlot>& model, std::size_t size) {
  std::vector<std::uint8_t> area(size, 0);
  std::size_t pos = 0;
  for (const IndexSlot& slot : model) pos += PutIndexEntry(&area[pos], slot.Block, slot.FirstWord.view());
  return area;
}

void ExpectSame(const IndexSlots& slots, const std::vector<IndexSlot>& model, std::size_t areaSize) {
  ASSERT_EQ(slots.size(), model.size() + 2);
  EXPECT_EQ(slots.Word(0), std::string_view());
  EXPECT_EQ(Text(slots.Word(slots.size() - 1)), HighestWord());
  for (std::size_t i = 0; i < model.size(); ++i) {
    EXPECT_EQ(Text(slots.Word(i + 1)), model[i].FirstWord) << i;
    EXPECT_EQ(slots.Block(i + 1), model[i].Block) << i;
  }
  std::vector<std::uint8_t> area(areaSize);
  EncodeIndex(slots, area);
  EXPECT_EQ(area, ModelArea(model, areaSize));
}

// Edits replace words many times over, so that the store is written anew
// with the words in use only; every slot keeps its word and block.
TEST(IndexSlots, WordsSurviveManyReplacementsInsertionsAndRemovals) {
  constexpr std::size_t kArea = 8192;
  std::vector<IndexSlot> model;
  for (std::uint16_t b = 0; b < 20; ++b) model.push_back(IndexSlot{Text("w" + std::to_string(100 + b)), b});
  IndexSlots slots;
  const IndexWalk walk = slots.Read(ModelArea(model, kArea));
  EXPECT_TRUE(walk.TerminatorFound);
  ExpectSame(slots, model, kArea);
  for (int round = 0; round < 200; ++round) {
    const std::size_t i = static_cast<std::size_t>(round * 7) % model.size();
    const Text word(std::string(40 + round % 60, static_cast<char>('a' + round % 26)) + std::to_string(round));
    model[i].FirstWord = word;
    slots.SetWord(i + 1, word);
    if (round % 5 == 0) {
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(i),
                   IndexSlot{word, static_cast<std::uint16_t>(200 + round)});
      slots.Insert(i + 1, word, static_cast<std::uint16_t>(200 + round));
    } else if (round % 5 == 1) {
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      slots.Erase(i + 1);
    }
    if (model.size() > 40) {
      model.pop_back();
      slots.Erase(model.size() + 1);
    }
  }
  ExpectSame(slots, model, kArea);
}

}  // namespace
}  // namespace quildo::test
