#pragma once

// The texts that show results: a line of the look-up list, a line of the
// translation search's list, and the details of one entry. They hold the
// dictionary's CP932 bytes unconverted; lineEnd is CR LF in the program's
// own texts.

#include <string>
#include <string_view>

#include "dict/records.h"
#include "dict/text.h"

namespace quildo::tool {

inline constexpr std::string_view kCrLf = "\r\n";

// "*" when the entry's headword equals term byte for byte, else a blank;
// the headword, a blank, the translation, lineEnd.
std::string ListLine(const ResultEntry& entry, const Text& term, std::string_view lineEnd = kCrLf);

// The headword, a blank, the translation, lineEnd.
std::string TranslationLine(const HitNode& hit, std::string_view lineEnd = kCrLf);

// "[単語]", the headword, "[意味]", the translation, "[例]", the example,
// each on a line of its own; nothing follows the example. The zero byte
// that ends the window's copy is not part of it.
std::string DetailsText(const ResultEntry& entry, std::string_view lineEnd = kCrLf);

}  // namespace quildo::tool
