#pragma once

// Counts the program's heap allocations through operator new. Linked into
// the benchmark programs only, so that they can report allocations per
// operation as a counter.

#include <cstdint>

namespace quildo::bench {

// Allocations made through any operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace quildo::bench
