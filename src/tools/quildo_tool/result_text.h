#pragma once

// The details of one entry, as the window shows them. The text holds the
// dictionary's CP932 bytes unconverted; lineEnd is CR LF in the program's
// own texts.

#include <string>
#include <string_view>

#include "dict/records.h"

namespace quildo::tool {

inline constexpr std::string_view kCrLf = "\r\n";

// "[単語]", the headword, "[意味]", the translation, "[例]", the example,
// each on a line of its own; nothing follows the example. The zero byte
// that ends the window's copy is not part of it.
std::string DetailsText(const ResultEntry& entry, std::string_view lineEnd = kCrLf);

}  // namespace quildo::tool
