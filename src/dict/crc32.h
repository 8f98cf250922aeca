#pragma once

// CRC-32 through zlib, for the journal's own checksum and the checksums of
// the pieces of the file it covers.

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace quildo {

inline std::uint32_t Crc32(const void* bytes, std::size_t count) {
  return static_cast<std::uint32_t>(
      ::crc32_z(::crc32_z(0L, Z_NULL, 0), static_cast<const Bytef*>(bytes), static_cast<z_size_t>(count)));
}

}  // namespace quildo
