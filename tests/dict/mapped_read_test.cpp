// Block reads from the mapping of the file, and the index area, when
// another program shortens the file under them.

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "dict/builder.h"
#include "dict/lock_hold.h"
#include "dict_fixture.h"
#include "os/file.h"

namespace quildo {
namespace {

using test::ListFrom;
using test::Words;

std::string WordOf(int n) {
  char word[8];
  std::snprintf(word, sizeof word, "w%04d", n);
  return word;
}

// 600 entries in some twenty 1024-byte blocks; the translations start with
// lead, so that files with leads of one length differ in their blocks only.
std::string ManyBlocks(const std::string& lead = "translation") {
  std::vector<BuildEntry> entries;
  for (int n = 0; n < 600; ++n) entries.push_back({Text(WordOf(n)), Text(lead + " of " + WordOf(n)), Text()});
  const BuildResult built = BuildDictionary(entries);
  EXPECT_TRUE(built.Ok());
  return std::string(built.Bytes.begin(), built.Bytes.end());
}

bool Follow(Dictionary& dict) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const UntimedHold hold(dict.Lock());
  return dict.FollowFile();
}

TEST(MappedReads, ABlockCutFromTheFileReadsAsMissingUntilTheFileIsFollowed) {
  const std::string bytes = ManyBlocks();
  test::OpenedImage opened(bytes);
  Dictionary& dict = opened.dict;
  ASSERT_TRUE(dict.Status().Ok());
  const std::uint16_t last = dict.IndexBlock(dict.IndexCount());
  ASSERT_GT(last, 10);
  std::array<std::uint8_t, format::kMaxBlockSize> block{};
  // The file is mapped once a few blocks were read.
  EXPECT_FALSE(dict.ReadsBlocksFromMapping());
  for (std::uint16_t b = 1; b <= 8; ++b) ASSERT_TRUE(dict.ReadBlock(b, block.data()));
  ASSERT_TRUE(dict.ReadsBlocksFromMapping());
  ASSERT_TRUE(dict.ReadBlock(last, block.data()));
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{"w0599"});

  // Another program cuts the file at a page's start inside a block that
  // the mapping held: the copy of that block fails where the page went,
  // and the block is read from the file as far as the file still goes.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::uint16_t torn = 9;
  std::size_t from = 0;
  std::size_t kept = 0;
  for (; torn < last; ++torn) {
    from = format::BlockOffset(dict.IndexSize(), dict.BlockSize(), torn);
    kept = page - from % page;
    if (kept < dict.BlockSize()) break;
  }
  ASSERT_LT(torn, last);
  os::File other;
  ASSERT_EQ(other.Open(opened.path(), os::FileAccess::ReadWrite), 0);
  ASSERT_EQ(other.Truncate(from + kept), 0);
  block.fill(0xAA);
  EXPECT_EQ(dict.ReadBlockBytes(torn, block.data()), kept);
  EXPECT_EQ(std::string(block.begin(), block.begin() + kept), bytes.substr(from, kept));
  EXPECT_EQ(block[kept], 0xAA);

  // Another program keeps header, index and the first block only. The
  // dictionary has not looked at the file since: its last block, read
  // from pages that no longer have bytes behind them, is missing.
  ASSERT_EQ(other.Truncate(256u + dict.IndexSize() + dict.BlockSize()), 0);
  EXPECT_FALSE(dict.ReadBlock(last, block.data()));
  EXPECT_EQ(dict.ReadBlockBytes(last, block.data()), 0u);
  // (The block in the working buffer is another's first.)
  EXPECT_EQ(ListFrom(dict, "w0000", 2), (Words{"w0000", "w0001"}));
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{});

  EXPECT_TRUE(Follow(dict));
  EXPECT_EQ(ListFrom(dict, "w0000", 1), Words{"w0000"});
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{});

  // Grown back, the file is mapped and read whole again.
  ASSERT_TRUE(other.WriteAt(0, bytes.data(), bytes.size()).Complete(bytes.size()));
  EXPECT_TRUE(Follow(dict));
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{"w0599"});
  ASSERT_TRUE(dict.ReadBlock(last, block.data()));
}

// The index of a dictionary that only reads is its own copy of the file's
// index area: cut from the file, its words stay as they were read until
// the dictionary reads the file again at its next look at it.
TEST(MappedReads, AnIndexAreaCutFromTheFileKeepsItsWordsUntilTheFileIsFollowed) {
  const std::string bytes = ManyBlocks();
  test::OpenedImage opened(bytes);
  Dictionary& dict = opened.dict;
  ASSERT_TRUE(dict.Status().Ok());
  const std::uint16_t count = dict.IndexCount();
  const auto word = [&dict](std::uint16_t position) {
    const UntimedHold hold(dict.Lock());
    return std::string(dict.IndexWord(position));
  };
  const std::string lastWord = word(count);
  ASSERT_FALSE(lastWord.empty());

  os::File other;
  ASSERT_EQ(other.Open(opened.path(), os::FileAccess::ReadWrite), 0);
  ASSERT_EQ(other.Truncate(200), 0);
  EXPECT_EQ(word(count), lastWord);
  // (Its block is gone with the rest of the file.)
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{});
  EXPECT_TRUE(Follow(dict));
  EXPECT_FALSE(dict.Status().Ok());

  ASSERT_TRUE(other.WriteAt(0, bytes.data(), bytes.size()).Complete(bytes.size()));
  EXPECT_TRUE(Follow(dict));
  ASSERT_TRUE(dict.Status().Ok());
  EXPECT_EQ(dict.IndexCount(), count);
  EXPECT_EQ(word(count), lastWord);
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{"w0599"});
}

// The translation of the first entry a look-up of key lists, through a
// reader kept from look-up to look-up.
std::string FirstTranslation(Dictionary& dict, BlockCursor& reader, const std::string& key) {
  ResultEntry entry;
  const bool found = dict.Lookup(Text(key), reader) && dict.Next(reader, entry);
  return found ? entry.Translation.str() : std::string();
}

// The block a look-up needs is the one already in the reader's block
// buffer, but another program wrote new bytes into it: once the file is
// followed, the look-up reads the new ones.
TEST(MappedReads, ABlockRewrittenByAnotherProgramIsReadAgainOnceTheFileIsFollowed) {
  test::OpenedImage opened(ManyBlocks());
  Dictionary& dict = opened.dict;
  ASSERT_TRUE(dict.Status().Ok());
  auto reader = std::make_unique<BlockCursor>();
  for (const char* key : {"w0000", "w0100", "w0200", "w0300", "w0400", "w0300"}) {
    ASSERT_EQ(FirstTranslation(dict, *reader, key), std::string("translation of ") + key);
  }
  ASSERT_TRUE(dict.ReadsBlocksFromMapping());

  const std::string changed = ManyBlocks("TRANSLATION");
  os::File other;
  ASSERT_EQ(other.Open(opened.path(), os::FileAccess::ReadWrite), 0);
  ASSERT_TRUE(other.WriteAt(0, changed.data(), changed.size()).Complete(changed.size()));
  Follow(dict);
  EXPECT_EQ(FirstTranslation(dict, *reader, "w0300"), "TRANSLATION of w0300");
  EXPECT_EQ(FirstTranslation(dict, *reader, "w0301"), "TRANSLATION of w0301");
}

}  // namespace
}  // namespace quildo
