#pragma once

// Stepping through CP932 text character by character. A trail byte may
// look like ASCII ('\\', '|', '[' and the letters), so a character boundary
// is only known from the text's start.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quildo::search {

inline bool IsCp932Lead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The bytes of the character at text[at]: 2 for a lead byte with a byte
// after it, else 1 (a lead byte at the end stands for itself).
inline std::size_t CharSizeAt(std::string_view text, std::size_t at) {
  return IsCp932Lead(static_cast<std::uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// Whether at is where a character of text starts (text.size() counts).
inline bool IsCharBoundary(std::string_view text, std::size_t at) {
  std::size_t p = 0;
  while (p < at) p += CharSizeAt(text, p);
  return p == at;
}

}  // namespace quildo::search
