// The checks of the header and the index that read no block: whether the
// index can be walked, agrees with the header, is in order, and names
// blocks that the file holds whole.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "dict/check_fault.h"
#include "dict/lock_hold.h"

namespace quildo {

namespace check_detail {

Found UnreadableBlock(const Dictionary& dict, std::uint16_t indexPos, std::uint16_t block) {
  const std::uint32_t offset = format::BlockOffset(dict.IndexSize(), dict.BlockSize(), block);
  return Fault(
      CheckFault::BlockUnreadable, {CheckArea::Block, indexPos, block, 0},
      "the block (" + Number(dict.BlockSize()) + " bytes at offset " + Number(offset) + ") is not whole in the file");
}

}  // namespace check_detail

namespace {

using namespace check_detail;

Found CheckOpened(const Dictionary& dict) QUILDO_REQUIRES(dict.Lock()) {
  if (dict.Status().Ok()) return std::nullopt;
  return Fault(CheckFault::NotUsable, {}, DescribeStatus(dict.Status()));
}

Found CheckWalk(const Dictionary& dict) QUILDO_REQUIRES(dict.Lock()) {
  const IndexWalk& walk = dict.Walk();
  if (walk.HeadwordCut) {
    return Fault(CheckFault::IndexWalk, IndexPlace(0),
                 "a first word of the index is longer than " + Number(Text::kCapacity) + " bytes");
  }
  if (walk.TerminatorFound) return std::nullopt;
  // The walk stopped where the next entry would have been.
  const CheckPlace place = IndexPlace(dict.IndexCount() + 1u);
  if (walk.EntryLimitReached) {
    return Fault(CheckFault::IndexWalk, place,
                 "the index holds more than " + Number(format::kMaxIndexEntries) + " entries");
  }
  if (walk.LastEntryCut) {
    return Fault(CheckFault::IndexWalk, place,
                 "the first word of this index entry runs past the end of the index area (" + Number(dict.IndexSize()) +
                     " bytes)");
  }
  return Fault(CheckFault::IndexWalk, place,
               "no index terminator (00 00 00) inside the index area of " + Number(dict.IndexSize()) + " bytes");
}

Found CheckStoredCount(const Dictionary& dict) QUILDO_REQUIRES(dict.Lock()) {
  if (dict.StoredIndexCount() == dict.IndexCount()) return std::nullopt;
  return Fault(CheckFault::IndexCountMismatch, {CheckArea::Header, 0, format::kNoBlock, 0},
               "the header's index count is " + Number(dict.StoredIndexCount()) + ", but the index holds " +
                   Number(dict.IndexCount()) + " entries");
}

// The fault of the first word at position i, which sorts below the one
// before it. Out of line, so that the walk below keeps what it needs in
// registers.
[[gnu::noinline]] Found OrderFault(const Dictionary& dict, std::uint16_t i) QUILDO_REQUIRES(dict.Lock()) {
  return Fault(CheckFault::IndexOrder, IndexPlace(i),
               "first word " + Quoted(Text(dict.IndexWord(i))) + " sorts below " +
                   Quoted(Text(dict.IndexWord(static_cast<std::uint16_t>(i - 1)))) +
                   ", the first word of the index entry before it");
}

// The same walk gathers what the block checks need, so that a sound index,
// whose block numbers mostly rise, is walked once; an index as it was read
// was walked so as it was read.
Found CheckIndexOrder(const Dictionary& dict, IndexOrder& seen) QUILDO_REQUIRES(dict.Lock()) {
  if (const IndexOrder* asRead = dict.OrderAsRead()) {
    seen = *asRead;
  } else {
    IndexOrderWalk walk;
    const IndexSlots& index = dict.Slots();
    const std::uint16_t count = dict.IndexCount();
    for (std::uint16_t i = 1; i <= count; ++i) {
      // Views, not copies: the walk runs before every edit.
      const std::string_view before = index.Word(static_cast<std::uint16_t>(i - 1));
      if (!walk.Take(i, index.Word(i), before, index.Block(i))) break;
    }
    seen = walk.Order();
  }
  if (seen.FirstBelow != 0) return OrderFault(dict, seen.FirstBelow);
  return std::nullopt;
}

std::uint16_t FirstPositionNaming(const Dictionary& dict, std::uint16_t block) QUILDO_REQUIRES(dict.Lock()) {
  std::uint16_t i = 1;
  while (dict.Slots().Block(i) != block) ++i;
  return i;
}

// Block numbers that all rise and stay below kNoBlock are sound as they
// stand; the others are looked through in order for the first fault, with
// a byte for each number up to the highest: unlike bits in shared words,
// marking one number never waits for the mark of the one before.
Found CheckBlockNumbers(const Dictionary& dict, const IndexOrder& seen) QUILDO_REQUIRES(dict.Lock()) {
  if (seen.BlocksRise && seen.HighestBlock < format::kNoBlock) return std::nullopt;
  std::array<bool, format::kNoBlock> named;  // cleared as far as numbers reach
  std::fill_n(named.begin(), std::min<std::size_t>(seen.HighestBlock + 1u, named.size()), false);
  const IndexSlots& index = dict.Slots();
  const std::uint16_t count = dict.IndexCount();
  for (std::uint16_t i = 1; i <= count; ++i) {
    const std::uint16_t block = index.Block(i);
    if (block >= format::kNoBlock) {
      return Fault(CheckFault::BlockNumberTooHigh, IndexPlace(i),
                   "block number " + Number(block) + " is not below " + Number(format::kNoBlock));
    }
    if (named[block]) {
      return Fault(
          CheckFault::BlockNumberRepeated, IndexPlace(i),
          "block " + Number(block) + " is already named at index position " + Number(FirstPositionNaming(dict, block)));
    }
    named[block] = true;
  }
  return std::nullopt;
}

// One size query for the whole index; a block the file does not hold whole
// reads as empty, so its entries seem gone.
Found CheckBlocksInFile(const Dictionary& dict, const IndexOrder& seen) QUILDO_REQUIRES(dict.Lock()) {
  const std::int64_t fileSize = dict.FileSize();
  if (fileSize < 0) {
    return Fault(CheckFault::NotUsable, {}, std::string("cannot learn the file's size: ") + std::strerror(errno));
  }
  const std::uint16_t indexSize = dict.IndexSize();
  const std::uint16_t blockSize = dict.BlockSize();
  const auto blockEnd = [indexSize, blockSize](std::uint16_t block) {
    return std::uint64_t{format::BlockOffset(indexSize, blockSize, block)} + blockSize;
  };
  // Blocks lie in the order of their numbers: with the highest one whole,
  // all are, and only then is the first one that is not looked for.
  if (blockEnd(seen.HighestBlock) <= static_cast<std::uint64_t>(fileSize)) return std::nullopt;
  const IndexSlots& index = dict.Slots();
  const std::uint16_t count = dict.IndexCount();
  for (std::uint16_t i = 1; i <= count; ++i) {
    const std::uint16_t block = index.Block(i);
    if (blockEnd(block) > static_cast<std::uint64_t>(fileSize)) return UnreadableBlock(dict, i, block);
  }
  return std::nullopt;
}

}  // namespace

Found CheckIndex(const Dictionary& dictionary) {
  // One index throughout, even while another thread reads the file again;
  // the checks read no block, so the hold is short.
  const UntimedHold hold(dictionary.Lock());
  using Step = Found (*)(const Dictionary&);
  for (const Step step : {CheckOpened, CheckWalk, CheckStoredCount}) {
    if (Found f = step(dictionary)) return f;
  }
  IndexOrder seen;
  if (Found f = CheckIndexOrder(dictionary, seen)) return f;
  if (Found f = CheckBlockNumbers(dictionary, seen)) return f;
  return CheckBlocksInFile(dictionary, seen);
}

}  // namespace quildo
