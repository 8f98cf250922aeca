/*
 * Converts single characters between code points and UTF-8 bytes. Reading takes the length and top
 * bits from the lead byte, adds six bits for each continuation byte, and checks the value only
 * once it is whole.
 */
#include "os/utf8_char.h"

namespace quildo::os {

namespace {

struct LeadByte {
  std::size_t length;  // of the whole sequence; 0 = not a lead byte
  char32_t bits;       // the lead byte's share of the code point
};

LeadByte ReadLead(unsigned char b) {
  if (b < 0x80) return {1, b};
  // C0 and C1 are left out because they could only begin overlong forms of values below 0x80.
  if (b >= 0xC2 && b <= 0xDF) return {2, static_cast<char32_t>(b & 0x1F)};
  if (b >= 0xE0 && b <= 0xEF) return {3, static_cast<char32_t>(b & 0x0F)};
  if (b >= 0xF0 && b <= 0xF4) return {4, static_cast<char32_t>(b & 0x07)};
  return {0, 0};
}

// The smallest code point that needs a sequence of each length.
constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::optional<Utf8Char> Utf8CharAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  const LeadByte lead = ReadLead(static_cast<unsigned char>(text[at]));
  if (lead.length == 0 || text.size() - at < lead.length) return std::nullopt;
  char32_t c = lead.bits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    const auto b = static_cast<unsigned char>(text[at + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // The bytes E0 80 80 pass the checks above but give 0, below the 0x800 a three-byte sequence
  // must reach, so they are refused here.
  if (c < kMinimum[lead.length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Utf8Char{c, lead.length};
}

}  // namespace quildo::os

namespace quildo::os {

// U+3042 takes the three-byte branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace quildo::os
