#pragma once

// What the translation search is held to, found the slow plain way: the term
// stands in a CP932 text only where one of the text's characters starts,
// and, as a whole word, with no ASCII letter or digit beside a one-byte end.

#include <cstddef>
#include <string_view>

namespace quildo::test {

inline bool IsCp932Lead(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

inline bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether term stands at a character of text; wholeWord as --word means it.
inline bool HoldsTerm(std::string_view text, std::string_view term, bool wholeWord = false) {
  if (term.empty()) return true;
  std::size_t termLast = 0;
  for (std::size_t at = 0; at < term.size(); at += IsCp932Lead(term[at]) ? 2 : 1) termLast = at;
  const bool checkStart = wholeWord && !IsCp932Lead(term[0]);
  const bool checkEnd = wholeWord && !IsCp932Lead(term[termLast]);
  std::size_t previous = 0;
  for (std::size_t at = 0; at + term.size() <= text.size(); at += IsCp932Lead(text[at]) ? 2 : 1) {
    const bool startOk = !checkStart || at == 0 || at - previous != 1 || !IsAsciiAlnum(text[previous]);
    const std::size_t after = at + term.size();
    const bool endOk = !checkEnd || after == text.size() || !IsAsciiAlnum(text[after]);
    if (text.substr(at, term.size()) == term && startOk && endOk) return true;
    previous = at;
  }
  return false;
}

}  // namespace quildo::test
