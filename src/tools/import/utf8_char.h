#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quildo::tsv {

// The code point of the well-formed UTF-8 sequence that starts at byte `at`
// of text, or nothing when no such sequence starts there (a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF).
std::optional<char32_t> Utf8CharAt(std::string_view text, std::size_t at);

}  // namespace quildo::tsv
