#pragma once

#include <cstdint>
#include <vector>

namespace quildo::tsv {

// Writes all of bytes to fd from its current position, going on after
// interrupted and short writes; 0 or the errno of the write that failed.
[[nodiscard]] int WriteAll(int fd, const std::vector<std::uint8_t>& bytes);

}  // namespace quildo::tsv
