// The walk of an index area against a plain byte-by-byte reading of it,
// on areas of every size around the 64-byte steps the walk reads in.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "dict/format.h"
#include "dict/index_codec.h"

namespace quildo {
namespace {

struct PlainWalk {
  IndexWalk walk;
  std::vector<IndexSlotRef> slots;
};

// Entry by entry: block number, first word up to its zero (cut at 255
// bytes, the walk going on 258 bytes on), until the terminator, the
// 4096th entry, or a word that runs past the area's end.
PlainWalk ReadPlainly(const std::vector<std::uint8_t>& area) {
  PlainWalk plain;
  std::size_t pos = 0;
  while (pos + 3 <= area.size()) {
    const auto block = static_cast<std::uint16_t>(area[pos] | area[pos + 1] << 8);
    if (block == 0 && area[pos + 2] == 0) {
      plain.walk.TerminatorFound = true;
      pos += 3;
      break;
    }
    if (plain.slots.size() == format::kMaxIndexEntries) {
      plain.walk.EntryLimitReached = true;
      break;
    }
    std::size_t end = pos + 2;
    while (end < area.size() && area[end] != 0) ++end;
    if (end == area.size()) {
      plain.walk.LastEntryCut = true;
      break;
    }
    std::size_t length = end - (pos + 2);
    if (length > 255) {
      length = 255;
      plain.walk.HeadwordCut = true;
    }
    plain.slots.push_back(IndexSlotRef{static_cast<std::uint32_t>(pos + 2), block, static_cast<std::uint8_t>(length)});
    pos += length + 3;
  }
  plain.walk.BytesUsed = static_cast<std::uint32_t>(pos);
  return plain;
}

// Random entries: block numbers with and without zero bytes, words of 0
// to 300 bytes (some past 255), now and then a terminator or none at all.
std::vector<std::uint8_t> RandomArea(std::mt19937& random, std::size_t size) {
  std::vector<std::uint8_t> area;
  while (area.size() < size) {
    const std::uint32_t kind = random() % 100;
    const std::uint16_t block =
        kind < 10 ? static_cast<std::uint16_t>(random() % 4 * 256) : static_cast<std::uint16_t>(random() % 4096);
    area.push_back(static_cast<std::uint8_t>(block));
    area.push_back(static_cast<std::uint8_t>(block >> 8));
    const std::size_t length = kind < 3 ? 256 + random() % 45 : (kind < 8 ? 0 : random() % 20);
    for (std::size_t i = 0; i < length; ++i) area.push_back(static_cast<std::uint8_t>(1 + random() % 255));
    if (kind != 99) area.push_back(0);
  }
  area.resize(size);
  return area;
}

TEST(IndexDecode, FindsWhatAPlainReadingFinds) {
  std::mt19937 random(20261224);
  for (std::size_t size = 3; size <= 700; ++size) {
    for (int round = 0; round < 4; ++round) {
      const std::vector<std::uint8_t> area = RandomArea(random, size);
      std::vector<IndexSlotRef> slots;
      const IndexWalk walk = DecodeIndex(area, slots);
      const PlainWalk plain = ReadPlainly(area);
      ASSERT_EQ(slots.size(), plain.slots.size()) << size << " " << round;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        ASSERT_EQ(slots[i].Offset, plain.slots[i].Offset) << size << " " << i;
        ASSERT_EQ(slots[i].Block, plain.slots[i].Block) << size << " " << i;
        ASSERT_EQ(slots[i].Length, plain.slots[i].Length) << size << " " << i;
      }
      EXPECT_EQ(walk.TerminatorFound, plain.walk.TerminatorFound) << size;
      EXPECT_EQ(walk.LastEntryCut, plain.walk.LastEntryCut) << size;
      EXPECT_EQ(walk.HeadwordCut, plain.walk.HeadwordCut) << size;
      EXPECT_EQ(walk.BytesUsed, plain.walk.BytesUsed) << size;
    }
  }
}

}  // namespace
}  // namespace quildo
