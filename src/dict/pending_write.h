#pragma once

#include <cstdint>
#include <vector>

namespace quildo {

// Bytes a change means to write at an offset of the dictionary file; kept
// in memory, and read over the file's own, until the change is committed.
struct PendingWrite {
  std::uint32_t Offset = 0;
  std::vector<std::uint8_t> Bytes;
};

}  // namespace quildo
