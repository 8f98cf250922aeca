#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quildo::os {

struct Utf8Char {
  char32_t CodePoint = 0;
  std::size_t Length = 0;  // bytes of its sequence
};

// The well-formed UTF-8 sequence that starts at byte `at` of text, or nothing
// when no such sequence starts there (a stray or missing continuation byte,
// an overlong form, a surrogate, a value past U+10FFFF).
std::optional<Utf8Char> Utf8CharAt(std::string_view text, std::size_t at);

// Appends the UTF-8 sequence of c (at most U+10FFFF, no surrogate).
void AppendUtf8(char32_t c, std::string& out);

}  // namespace quildo::os
