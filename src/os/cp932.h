#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "os/utf8_char.h"

namespace quildo::os {

// Conversion between the program's CP932 bytes and UTF-8, for the places
// where text meets a person (the screen, a terminal, a readable source file).

// Where and why a UTF-8 text could not be converted to CP932.
struct Cp932Refusal {
  std::size_t At = 0;  // byte offset in the UTF-8 text
  // The character that CP932 cannot hold; none when the bytes at At are not
  // valid UTF-8.
  std::optional<Utf8Char> Character;
};

// The CP932 bytes of utf8, or nothing when a character cannot be held by
// CP932 or utf8 is not valid UTF-8; refusal, when given, then tells where.
std::optional<std::string> Cp932FromUtf8(std::string_view utf8, Cp932Refusal* refusal = nullptr);

// The UTF-8 text of cp932, or nothing when it is not valid CP932.
std::optional<std::string> Utf8FromCp932(std::string_view cp932);

// As Utf8FromCp932, but every byte that does not start a valid character is
// shown as \xNN, so that any bytes can be printed without loss.
std::string Utf8FromCp932Escaped(std::string_view cp932);

}  // namespace quildo::os
