/*
 * Formats a count with its noun; zero takes the plural, as in "0 blocks".
 */
#pragma once

#include <cstddef>
#include <string>

namespace quildo::tool {

// "1 block", "3 blocks".
inline std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace quildo::tool
