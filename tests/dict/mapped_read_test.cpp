// Block reads from the mapping of the file, and the index area read in
// place, when another program shortens the file under them.

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dict/builder.h"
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

// 600 entries in some twenty 1024-byte blocks.
std::string ManyBlocks() {
  std::vector<BuildEntry> entries;
  for (int n = 0; n < 600; ++n) entries.push_back({Text(WordOf(n)), Text("translation of " + WordOf(n)), Text()});
  const BuildResult built = BuildDictionary(entries);
  EXPECT_TRUE(built.Ok());
  return std::string(built.Bytes.begin(), built.Bytes.end());
}

bool Follow(Dictionary& dict) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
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

  // Another program keeps header, index and the first block only. The
  // dictionary has not looked at the file since: its last block, read
  // from pages that no longer have bytes behind them, is missing.
  os::File other;
  ASSERT_EQ(other.Open(opened.path(), os::FileAccess::ReadWrite), 0);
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

// The index area of a dictionary that only reads lies in a mapping of the
// file: cut from the file, its words read as zeros, and the dictionary
// reads the file again at its next look at it.
TEST(MappedReads, AnIndexAreaCutFromTheFileIsReadAgainWhenTheFileIsFollowed) {
  const std::string bytes = ManyBlocks();
  test::OpenedImage opened(bytes);
  Dictionary& dict = opened.dict;
  ASSERT_TRUE(dict.Status().Ok());
  const std::uint16_t count = dict.IndexCount();
  const std::string lastWord(dict.IndexWord(count));
  ASSERT_FALSE(lastWord.empty());

  os::File other;
  ASSERT_EQ(other.Open(opened.path(), os::FileAccess::ReadWrite), 0);
  ASSERT_EQ(other.Truncate(200), 0);
  EXPECT_EQ(dict.IndexWord(count), std::string(lastWord.size(), '\0'));
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{});
  EXPECT_TRUE(Follow(dict));
  EXPECT_FALSE(dict.Status().Ok());

  ASSERT_TRUE(other.WriteAt(0, bytes.data(), bytes.size()).Complete(bytes.size()));
  EXPECT_TRUE(Follow(dict));
  ASSERT_TRUE(dict.Status().Ok());
  EXPECT_EQ(dict.IndexCount(), count);
  EXPECT_EQ(dict.IndexWord(count), lastWord);
  EXPECT_EQ(ListFrom(dict, "w0599", 1), Words{"w0599"});
}

}  // namespace
}  // namespace quildo
