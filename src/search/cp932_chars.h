#pragma once

// Stepping through CP932 text character by character (os/cp932_bytes.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "os/cp932_bytes.h"

namespace quildo::search {

using os::Cp932CharSizeAt;

// Whether at is where a character of text starts (text.size() counts).
inline bool IsCharBoundary(std::string_view text, std::size_t at) {
  std::size_t p = 0;
  while (p < at) p += Cp932CharSizeAt(text, p);
  return p == at;
}

}  // namespace quildo::search
