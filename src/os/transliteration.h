#pragma once

// Letters and signs that CP932 cannot hold, written as the plain letters a
// reader of the text would accept for them: é as e, ß as ss, « as <<. Used
// where text must become CP932 and a near form finds more than "〓" would.

#include <cstddef>
#include <string>
#include <string_view>

namespace quildo::os {

// The plain form of c, or nothing when c has none here. Every form is
// ASCII; case is kept.
std::string_view TransliterationOf(char32_t c);

// utf8 with every character that has a plain form written as that form;
// everything else, invalid UTF-8 included, copied as it stands. replaced,
// when given, is increased by the count of characters written plain.
std::string Transliterated(std::string_view utf8, std::size_t* replaced = nullptr);

// Only the Latin letters with accents (U+00C0..U+017F) as their base
// letters: what a typed word needs to meet a headword imported plain.
std::string WithoutAccents(std::string_view utf8);

}  // namespace quildo::os
