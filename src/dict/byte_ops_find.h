#pragma once

// Finding a term in long runs of bytes, with the paths a scan can take: the
// plain one, the C library's memmem, and on x86-64 vector paths that test
// the term's first and last bytes at 16, 32 or 64 starts at once and compare
// the rest only where both match. Built with QUILDO_PLAIN_BYTE_OPS defined,
// there are no vector paths and every scan takes the plain one.

#include <cstddef>
#include <cstdint>

namespace quildo::detail {

enum class FindPath {
  Plain,   // start by start
  Memmem,  // the C library's
  Sse2,    // 16 starts at once (every x86-64)
  Avx2,    // 32, then 16
  Avx512,  // 64 (AVX-512 with byte compares), then 32, then 16
};

// Whether this build has the path and the processor can run it.
bool CanFindWith(FindPath path);

// The path that scans take: the widest that can run, memmem where this
// build has no vector path.
FindPath BestFindPath();

// The first place in [data, data + length) where the size bytes at term
// start, or nullptr (always for an empty term), by the path given, which
// must be one that CanFindWith allows.
const std::uint8_t* FindTermWith(FindPath path, const std::uint8_t* data, std::size_t length, const std::uint8_t* term,
                                 std::size_t size);

// The same by the best path.
const std::uint8_t* FindTerm(const std::uint8_t* data, std::size_t length, const std::uint8_t* term, std::size_t size);

}  // namespace quildo::detail
