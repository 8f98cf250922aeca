#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quildo {

// Lays regions (anything with an Offset and Bytes) over count bytes read
// from a file at offset, of which got arrived, and cuts what lies at or
// past limit: the file as a journal says it was, or as writes not yet made
// will leave it. Returns how many of the bytes now hold the file's.
template <class Region>
std::size_t LayOver(const std::vector<Region>& regions, std::uint64_t limit, std::uint64_t offset, std::uint8_t* bytes,
                    std::size_t count, std::size_t got) {
  // What a write leaves between the old end and its start reads as zeros.
  std::memset(bytes + got, 0, count - got);
  for (const Region& region : regions) {
    const std::uint64_t start = std::max<std::uint64_t>(region.Offset, offset);
    const std::uint64_t end = std::min<std::uint64_t>(region.Offset + region.Bytes.size(), offset + count);
    if (start >= end) continue;
    std::memcpy(bytes + (start - offset), region.Bytes.data() + (start - region.Offset), end - start);
    got = std::max<std::size_t>(got, static_cast<std::size_t>(end - offset));
  }
  if (offset >= limit) return 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(got, limit - offset));
}

}  // namespace quildo
