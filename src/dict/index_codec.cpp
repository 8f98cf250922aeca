#include "dict/index_codec.h"

#include <algorithm>
#include <cstring>

#include "dict/entry_layout.h"

namespace quildo {

namespace {

// The block number comes first in an entry.
constexpr std::size_t kBlockNumberSize = 2;

}  // namespace

std::size_t PutIndexEntry(std::uint8_t* at, std::uint16_t block, std::string_view firstWord) {
  format::PutWord(at, block);
  if (!firstWord.empty()) std::memcpy(at + kBlockNumberSize, firstWord.data(), firstWord.size());
  at[kBlockNumberSize + firstWord.size()] = 0;
  return IndexEntrySize(firstWord.size());
}

void EncodeIndex(const IndexSlots& slots, std::span<std::uint8_t> area) {
  std::fill(area.begin(), area.end(), 0);
  std::size_t pos = 0;
  for (std::size_t i = 1; i + 1 < slots.size(); ++i) pos += PutIndexEntry(&area[pos], slots.Block(i), slots.Word(i));
}

IndexWalk DecodeIndex(std::span<const std::uint8_t> area, std::vector<IndexSlotRef>& slots) {
  IndexWalk walk;
  std::size_t entries = 0;
  std::size_t pos = 0;
  while (pos + format::kIndexTerminatorSize <= area.size()) {
    const std::uint16_t block = format::GetWord(&area[pos]);
    if (block == 0 && area[pos + kBlockNumberSize] == 0) {
      walk.TerminatorFound = true;
      pos += format::kIndexTerminatorSize;
      break;
    }
    if (entries == format::kMaxIndexEntries) {
      walk.EntryLimitReached = true;
      break;
    }
    // First words are a few bytes long: they are measured in line, eight
    // bytes at a time (positions from 1, as in a block).
    const int terminated = detail::ShortTerminatedLength(
        area.data(), static_cast<std::uint32_t>(pos + kBlockNumberSize + 1), static_cast<std::uint32_t>(area.size()));
    if (terminated < 0) {
      walk.LastEntryCut = true;
      break;
    }
    // A longer headword is not supported: the walk goes on after 255 bytes.
    auto length = static_cast<std::size_t>(terminated);
    if (length > Text::kCapacity) {
      length = Text::kCapacity;
      walk.HeadwordCut = true;
    }
    const auto offset = static_cast<std::uint32_t>(pos + kBlockNumberSize);
    slots.push_back(IndexSlotRef{offset, block, static_cast<std::uint8_t>(length)});
    ++entries;
    pos += IndexEntrySize(length);
  }
  walk.BytesUsed = static_cast<std::uint32_t>(pos);
  return walk;
}

}  // namespace quildo
