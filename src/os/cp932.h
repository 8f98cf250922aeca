#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quildo::os {

// Conversion between the program's CP932 bytes and UTF-8, for the places
// where text meets a person (the screen, a terminal, a readable source file).

// The CP932 bytes of utf8, or nothing when a character cannot be held by
// CP932 or utf8 is not valid UTF-8. failedAt, when given, receives the byte
// offset in utf8 of the first character that could not be converted.
std::optional<std::string> Cp932FromUtf8(std::string_view utf8, std::size_t* failedAt = nullptr);

// The UTF-8 text of cp932, or nothing when it is not valid CP932.
std::optional<std::string> Utf8FromCp932(std::string_view cp932);

// As Utf8FromCp932, but every byte that does not start a valid character is
// shown as \xNN, so that any bytes can be printed without loss.
std::string Utf8FromCp932Escaped(std::string_view cp932);

}  // namespace quildo::os
