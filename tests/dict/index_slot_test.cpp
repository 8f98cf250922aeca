// The in-memory index of the editable dictionary: slots, block numbers and
// the room test of the index area.

#include <gtest/gtest.h>

#include "dict/edit_fixture.h"

namespace quildo::test {
namespace {

// Opens the slot operations for the tests.
class SlotDictionary : public EditableDictionary {
 public:
  using EditableDictionary::InsertIndexSlot;
  using EditableDictionary::RemoveIndexSlot;

  std::uint16_t Insert(const std::string& word) {
    std::uint16_t block = 0;
    std::uint16_t position = 0;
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
  f.dict.RemoveIndexSlot(2);  // the slot of block 1
  EXPECT_EQ(f.dict.Insert("ii"), 1);
  EXPECT_EQ(f.dict.BlockCount(), 5);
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
