#include "dict/term_finder.h"

#include <algorithm>

#include "dict/byte_ops_find.h"

namespace quildo {

namespace {

// A trail byte can be any of 0x40..0xFC, so a byte alone never tells
// whether a character starts on it: only a walk from a known start can.
bool IsLeadByte(std::uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

std::size_t CharLength(std::uint8_t byte) { return IsLeadByte(byte) ? 2 : 1; }

bool IsAsciiLetterOrDigit(std::uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Whether the last character of text is one byte.
bool EndsWithOneByte(const Text& text) {
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size(); at += CharLength(text[at])) last = at;
  return !text.empty() && CharLength(text[last]) == 1;
}

}  // namespace

TermFinder::TermFinder(const Text& term, TermMatch match) : term_(term) {
  if (match != TermMatch::WholeWord || term_.empty()) return;
  checkStart_ = CharLength(term_[0]) == 1;
  checkEnd_ = EndsWithOneByte(term_);
}

const std::uint8_t* TermFinder::Find(const std::uint8_t* data, std::size_t length) const {
  return detail::FindTerm(data, length, term_.data(), term_.size());
}

const std::uint8_t* TermFinder::FindInText(const std::uint8_t* text, std::size_t length,
                                           const std::uint8_t* from) const {
  const std::uint8_t* end = text + length;
  if (from < text || from > end) return nullptr;
  // The walk only goes forward, from one candidate to the next, so a text
  // is walked once however many candidates it holds.
  const std::uint8_t* start = text;  // a character starts here
  const std::uint8_t* before = nullptr;
  for (const std::uint8_t* at = Find(from, static_cast<std::size_t>(end - from)); at != nullptr;
       at = Find(at + 1, static_cast<std::size_t>(end - at - 1))) {
    while (start < at) {
      before = start;
      start = std::min(start + CharLength(*start), end);
    }
    if (start == at && EdgesAllow(before, at, end)) return at;
  }
  return nullptr;
}

bool TermFinder::EdgesAllow(const std::uint8_t* before, const std::uint8_t* at, const std::uint8_t* end) const {
  if (checkStart_ && before != nullptr && at - before == 1 && IsAsciiLetterOrDigit(*before)) return false;
  // The term is whole characters, so a character starts right behind it.
  const std::uint8_t* after = at + term_.size();
  return !(checkEnd_ && after < end && IsAsciiLetterOrDigit(*after));
}

}  // namespace quildo
