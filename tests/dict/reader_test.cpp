// Opening dictionary files: header versions, the index walk, blocks, and
// files that cannot be used.

#include <cerrno>

#include <gtest/gtest.h>

#include "dict/dictionary.h"
#include "dict/lock_hold.h"
#include "dict_fixture.h"
#include "support/hit_collector.h"

namespace quildo {
namespace {

using test::DictImage;
using test::OpenedImage;
using test::PackEntries;
using test::Words;

// Builds the least file that opens: a 32-byte index area naming block 0 under "cat", and two
// entries in that block. storedBlockSize goes into the header field as it stands, so the block
// size in bytes depends on version.
DictImage SmallImage(std::uint16_t version, std::uint16_t storedBlockSize) {
  DictImage image(version, storedBlockSize, 32);
  image.AddIndexEntry(0, "cat");
  image.SetBlock(0, PackEntries({{"cat", "neko", ""}, {"dog", "inu", ""}}));
  return image;
}

TEST(Header, VersionsKeepTheirFieldsWhereTheyStand) {
  // stored is the header field and blockSize the bytes the dictionary must derive from it: for
  // 0x0300, 64 * 16 = 1024.
  struct Case {
    std::uint16_t version, stored, blockSize;
  } cases[] = {
      {0x0100, 64, 64},
      {0x0200, 64, 64},
      {0x0300, 64, 1024},  // major 3 stores units of 16 bytes
      {0x0003, 64, 64},    // major 0: block size at 0x90, index size at 0x96
  };
  for (const auto& c : cases) {
    DictImage image = SmallImage(c.version, c.stored);
    image.SetEntryCount(2);
    OpenedImage opened(image);
    const Dictionary& d = opened.dict;
    ASSERT_TRUE(d.Status().Ok()) << std::hex << c.version;
    EXPECT_EQ(d.BlockSize(), c.blockSize) << std::hex << c.version;
    EXPECT_EQ(d.IndexSize(), 32) << std::hex << c.version;
    EXPECT_EQ(d.EntryCount(), 2) << std::hex << c.version;
    EXPECT_EQ(d.IndexCount(), 1) << std::hex << c.version;
    // An empty key lists from the first entry. Five are asked for and two come back, so the list
    // also has to end by itself.
    EXPECT_EQ(test::ListFrom(opened.dict, "", 5), (Words{"cat", "dog"})) << std::hex << c.version;
  }
}

TEST(Header, VersionZeroIsMovedToTheNewOffsets) {
  format::HeaderBytes h{};
  format::PutWord(&h[0x8C], 0x0005);
  format::PutWord(&h[0x90], 512);  // block size
  format::PutWord(&h[0x92], 0x1234);
  format::PutWord(&h[0x96], 300);  // index size
  format::PutWord(&h[0x9C], 7);    // index count
  format::PutWord(&h[0x9E], 99);   // entry count
  format::NormaliseHeader(h);
  EXPECT_EQ(format::GetWord(&h[0x92]), 512);
  EXPECT_EQ(format::GetWord(&h[0x94]), 0x1234);
  EXPECT_EQ(format::GetWord(&h[0x96]), 256);
  EXPECT_EQ(format::GetWord(&h[0x98]), 300);
  EXPECT_EQ(format::GetWord(&h[0x9C]), 7);
  EXPECT_EQ(format::GetWord(&h[0x9E]), 99);
  EXPECT_EQ(format::GetWord(&h[0xA0]), 99);
}

TEST(Index, EmptyIndexFindsNothingEvenWithBlocksInTheFile) {
  DictImage image(0x0100, 64, 16);
  // Two zero bytes of block number and an empty word: the walk takes this as the end of the index,
  // so no entry is counted.
  image.SetIndexArea(std::string(3, '\0'));
  image.SetBlock(1, PackEntries({{"ghost", "yurei", ""}}));  // unnamed by the index
  OpenedImage opened(image);
  Dictionary& d = opened.dict;
  ASSERT_TRUE(d.Status().Ok());
  EXPECT_EQ(d.IndexCount(), 0);
  // One past the last entry, here number 1, reads as the highest word instead of failing, so that
  // a search has an upper bound even in an empty index.
  EXPECT_EQ(d.IndexAt(1).FirstWord, HighestWord());
  EXPECT_TRUE(test::ListFrom(d, "", 5).empty());
  EXPECT_TRUE(test::ListFrom(d, "ghost", 5).empty());
}

// Only block number 0 together with an empty word ends the index. Block 0 with the word "a" must
// be counted, or the first block of the file would be lost.
TEST(Index, BlockZeroWithAWordIsAnOrdinaryEntryAndTheCountComesFromTheWalk) {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "m");
  image.SetIndexCount(9);  // the header disagrees with the index
  image.SetBlock(0, PackEntries({{"a", "1", ""}}));
  image.SetBlock(1, PackEntries({{"m", "2", ""}}));
  OpenedImage opened(image);
  EXPECT_EQ(opened.dict.IndexCount(), 2);
  // The header's 9 stays readable for whoever wants it, but the bounds used for look-ups come from
  // the 2 entries walked.
  EXPECT_EQ(opened.dict.StoredIndexCount(), 9);
  EXPECT_EQ(opened.dict.IndexAt(3).FirstWord, HighestWord());
  EXPECT_EQ(opened.dict.IndexAt(3).Block, 3);
  EXPECT_EQ(test::ListFrom(opened.dict, "", 5), (Words{"a", "m"}));
}

TEST(Index, WalkStopsAtTheEndOfTheAreaWithoutATerminator) {
  DictImage image(0x0100, 64, 8);
  image.SetIndexArea(std::string("\0\0ab\0\x01\0x", 8));  // second headword has no zero
  image.SetBlock(0, PackEntries({{"ab", "t", ""}}));
  OpenedImage opened(image);
  ASSERT_TRUE(opened.dict.Status().Ok());
  EXPECT_EQ(opened.dict.IndexCount(), 1);
  {
    const UntimedHold hold(opened.dict.Lock());
    EXPECT_FALSE(opened.dict.Walk().TerminatorFound);
    EXPECT_TRUE(opened.dict.Walk().LastEntryCut);
  }
  EXPECT_EQ(test::ListFrom(opened.dict, "", 5), (Words{"ab"}));
}

TEST(Index, WalkStopsAt4096Entries) {
  DictImage image(0x0100, 64, 40000);
  std::string area;
  for (int i = 0; i < 4097; ++i) {
    area += std::string("\x01\x00", 2);
    char word[8];
    std::snprintf(word, sizeof word, "w%05d", i);
    area += word;
    area += '\0';
  }
  image.SetIndexArea(area);
  OpenedImage opened(image);
  EXPECT_EQ(opened.dict.IndexCount(), 4096);
  const UntimedHold hold(opened.dict.Lock());
  EXPECT_TRUE(opened.dict.Walk().EntryLimitReached);
}

TEST(Blocks, FileEndingInsideItsLastBlockReadsThatBlockAsEmpty) {
  DictImage image(0x0100, 64, 16);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "b");
  image.SetBlock(0, PackEntries({{"a", "1", ""}}));
  image.SetBlock(1, PackEntries({{"b", "2", ""}}));
  std::string bytes = image.Bytes();
  // The 10 bytes come off the end of block 1, while its one short entry stands at the front. The
  // block is still given up whole rather than read as far as it goes.
  bytes.resize(bytes.size() - 10);
  OpenedImage opened(bytes);
  EXPECT_EQ(test::ListFrom(opened.dict, "", 5), (Words{"a"}));
  EXPECT_TRUE(test::ListFrom(opened.dict, "b", 5).empty());
}

TEST(Blocks, EntriesThatRunPastTheirBlockEndTheBlock) {
  DictImage image(0x0100, 32, 16);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "b");
  std::string block0 = test::EncodeEntry(0, "a", "1");
  block0 += std::string("\xE8\x03", 2) + "\0zz";  // length 1000 in a 32-byte block
  image.SetBlock(0, block0);
  // The length 5 is used up by the five letters, leaving no room for the zero that ends the
  // headword. The fill of 'q' holds no zero either, so a search for one would run to the end of
  // the block.
  std::string block1 = std::string("\x05\x00\x00", 3) + "bbbbb";  // suffix without its zero
  image.SetBlock(1, block1 + std::string(32 - block1.size(), 'q'));
  OpenedImage opened(image);
  // The good entry in front of the bad one in block 0 is kept; only what follows it is given up.
  EXPECT_EQ(test::ListFrom(opened.dict, "", 5), (Words{"a"}));
}

// bytes is the whole content of the file, fault what opening it must report, and name tells the
// cases apart when one fails.
struct UnusableCase {
  const char* name;
  std::string bytes;
  DictionaryFault fault;
};

std::vector<UnusableCase> UnusableCases() {
  DictImage zeroBlock(0x0100, 0, 16);
  // One byte above 8192, a block size that other tests open.
  DictImage hugeBlock(0x0100, 8193, 16);
  DictImage v3Huge(0x0300, 1024, 16);  // 16384 bytes
  DictImage tinyIndex(0x0100, 64, 2);
  DictImage shortIndex(0x0100, 64, 1000);
  // The header takes 256 bytes, so 600 leave 344 of the 1000 index bytes the header promises.
  std::string shortIndexBytes = shortIndex.Bytes().substr(0, 600);
  return {
      {"short header", std::string(200, '\0'), DictionaryFault::HeaderUnreadable},
      {"header without the index byte", std::string(256, '\0'), DictionaryFault::HeaderUnreadable},
      {"block size 0", zeroBlock.Bytes(), DictionaryFault::BlockSizeInvalid},
      {"block size 8193", hugeBlock.Bytes(), DictionaryFault::BlockSizeInvalid},
      {"version 3 block size 16384", v3Huge.Bytes(), DictionaryFault::BlockSizeInvalid},
      {"index size 2", tinyIndex.Bytes(), DictionaryFault::IndexSizeTooSmall},
      {"index area cut short", shortIndexBytes, DictionaryFault::IndexUnreadable},
  };
}

TEST(Unusable, FilesThatCannotBeReadHoldNoEntriesAndKeepTheReason) {
  for (const auto& c : UnusableCases()) {
    OpenedImage opened(c.bytes);
    // Opening does not throw or stop at a fault: the object stays usable, and look-ups and scans
    // on it must find nothing.
    Dictionary& d = opened.dict;
    EXPECT_EQ(d.Status().Fault, c.fault) << c.name;
    EXPECT_EQ(d.IndexCount(), 0) << c.name;
    EXPECT_TRUE(test::ListFrom(d, "", 5).empty()) << c.name;
    test::HitCollector hits;
    d.SearchTranslations(Text("a"), hits, ScanPause::None);
    EXPECT_TRUE(hits.empty()) << c.name;
    EXPECT_FALSE(DescribeStatus(d.Status()).empty());
  }
}

TEST(Unusable, MissingFileIsReportedWithItsError) {
  test::TempDir dir;
  Dictionary d;
  // Init is called directly, since OpenedImage would first write a file.
  d.Init(Text(dir.File("none.dic")));
  EXPECT_EQ(d.Status().Fault, DictionaryFault::CannotOpen);
  EXPECT_EQ(d.Status().Error, ENOENT);
  // The name is kept although the open failed, so that a message can still say which file was
  // meant.
  EXPECT_EQ(d.Name(), Text(dir.File("none.dic")));
  EXPECT_NE(DescribeStatus(d.Status()).find("No such file"), std::string::npos);
  EXPECT_TRUE(test::ListFrom(d, "a", 5).empty());
}

}  // namespace
}  // namespace quildo
