// The dictionary's state read on one thread while a look-up on another
// reads the file again: what the reads give comes from one whole file.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "dict/check.h"
#include "dict_fixture.h"

namespace quildo::test {
namespace {

// Two versions of one dictionary: two slots, or three.
std::string Version(bool longer) {
  DictImage image(0x0100, 64, 64);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "c");
  image.SetBlock(0, PackEntries({{"a", "1", ""}, {"b", "2", ""}}));
  image.SetBlock(1, PackEntries({{"c", "3", ""}, {"d", "4", ""}}));
  if (longer) {
    image.AddIndexEntry(2, "e");
    image.SetBlock(2, PackEntries({{"e", "5", ""}}));
  }
  return image.Bytes();
}

TEST(ReloadRace, StateReadOnAnyThreadWhileALookUpReadsTheFileAgain) {
  OpenedImage opened(Version(false));
  Dictionary& dict = opened.dict;
  std::atomic<bool> done{false};
  // Follows every new file put in place of the old one.
  std::thread follower([&] {
    BlockCursor reader;
    std::int64_t clock = Dictionary::FollowClockNs();
    while (!done.load()) EXPECT_TRUE(dict.FollowAndLookup(Text("b"), reader, clock));
  });
  std::thread watcher([&] {
    std::array<std::uint8_t, 64> block{};
    while (!done.load()) {
      EXPECT_TRUE(dict.Status().Ok());
      const std::uint16_t count = dict.IndexCount();
      EXPECT_TRUE(count == 2 || count == 3) << count;
      EXPECT_EQ(dict.BlockSize(), 64);
      EXPECT_EQ(dict.IndexAt(1).FirstWord, Text("a"));
      EXPECT_TRUE(dict.ReadBlock(0, block.data()));
      EXPECT_FALSE(CheckIndex(dict).has_value());
    }
  });
  const std::string next = opened.path() + ".next";
  for (int round = 0; round < 100; ++round) {
    WriteBytes(next, Version(round % 2 == 0));
    ASSERT_EQ(std::rename(next.c_str(), opened.path().c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  done.store(true);
  follower.join();
  watcher.join();
  EXPECT_GT(dict.Generation(), 0u);  // it was read again, at least once
}

}  // namespace
}  // namespace quildo::test
