#pragma once

// The escapes that let a TSV line carry any text of an entry: a tab, a line
// end or a backslash inside a text is written as \t, \n (\r) or \\, and
// other control bytes as \xNN. Both directions work on CP932 bytes and step
// over double-byte characters, whose second byte may be a backslash.

#include <string>
#include <string_view>

namespace quildo::tsv {

std::string EscapeText(std::string_view cp932);

// Reads the escapes back; any other backslash stays as it is.
std::string UnescapeText(std::string_view cp932);

// Whether b starts a double-byte character in CP932.
bool IsCp932LeadByte(unsigned char b);

// The longest leading part of cp932 of at most maxBytes that ends on a
// character boundary.
std::size_t Cp932CutPoint(std::string_view cp932, std::size_t maxBytes);

}  // namespace quildo::tsv
