#pragma once

// The shape of CP932 bytes: a double-byte character is told by its first
// byte alone, and its second byte may look like ASCII ('\\', '|', '[' and
// the letters), so a character boundary is only known from a text's start.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quildo::os {

inline constexpr bool IsCp932LeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The bytes of the character at text[at]: 2 for a lead byte with a byte
// after it, else 1 (a lead byte at the end stands for itself).
inline std::size_t Cp932CharSizeAt(std::string_view text, std::size_t at) {
  return IsCp932LeadByte(static_cast<std::uint8_t>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace quildo::os
