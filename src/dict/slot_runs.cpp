#include <algorithm>
#include <cstring>

#include "dict/dictionary.h"

namespace quildo {

std::uint16_t Dictionary::ReadSlotRun(std::uint16_t first, std::uint16_t maxBlocks, std::uint8_t* buffer) const {
  const std::uint16_t blockSize = ValidBlockSize();
  const std::uint16_t last = IndexCountLocked();
  if (blockSize == 0 || first == 0 || first > last || maxBlocks == 0) return 0;
  std::uint16_t blocks = 1;
  while (blocks < maxBlocks && first + blocks <= last && Index.Block(first + blocks) == Index.Block(first) + blocks) {
    ++blocks;
  }
  const std::uint32_t offset = format::BlockOffset(HeaderWord(format::kIndexSizeOffset), blockSize, Index.Block(first));
  const std::size_t bytes = static_cast<std::size_t>(blocks) * blockSize;
  // Through ReadFileAt, not the mapping, so that the kernel reads ahead in
  // a file not yet in memory.
  if (ReadFileAt(offset, buffer, bytes).Complete(bytes)) return blocks;
  // A run that came short is read again block by block, so that every
  // block that is whole in the file is still there.
  for (std::uint16_t k = 0; k < blocks; ++k) {
    std::uint8_t* block = buffer + static_cast<std::size_t>(k) * blockSize;
    if (!ReadBlockLocked(Index.Block(first + k), block)) std::memset(block, 0, blockSize);
  }
  return blocks;
}

}  // namespace quildo
