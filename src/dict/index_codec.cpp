#include "dict/index_codec.h"

#include <algorithm>
#include <cstring>

#include "dict/byte_ops.h"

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
  detail::ZeroByteScan zeros(area);
  IndexOrderWalk order;
  std::string_view before;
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
    const std::size_t word = pos + kBlockNumberSize;
    zeros.SkipTo(word);
    const std::size_t end = zeros.Next();
    if (end == area.size()) {
      walk.LastEntryCut = true;
      break;
    }
    std::size_t length = end - word;
    // The next entry follows the zero; the next search is counted from
    // it, so that each step waits on the last one as little as it can.
    pos = end + 1;
    if (length > Text::kCapacity) [[unlikely]] {
      // A longer headword is not supported: the walk goes on after 255 bytes.
      length = Text::kCapacity;
      walk.HeadwordCut = true;
      pos = word + IndexEntrySize(length) - kBlockNumberSize;
    }
    slots.push_back(IndexSlotRef{static_cast<std::uint32_t>(word), block, static_cast<std::uint8_t>(length)});
    ++entries;
    // The order is walked here, where the words are at hand, so that the
    // check of the index as it was read need not walk it again.
    const std::string_view firstWord(reinterpret_cast<const char*>(area.data()) + word, length);
    order.Take(static_cast<std::uint16_t>(entries), firstWord, before, block);
    before = firstWord;
  }
  walk.BytesUsed = static_cast<std::uint32_t>(pos);
  walk.Order = order.Order();
  return walk;
}

}  // namespace quildo
