#include "dict/term_finder.h"

#include <algorithm>

#include "dict/byte_ops_find.h"
#include "os/cp932_bytes.h"

namespace quildo {

namespace {

// Whether a character of text starts at p. A trail byte can be any of
// 0x40..0xFC, so the byte before p alone never tells. But a byte that no
// character starts with two bytes always ends one, a character starts
// behind it, and the lead bytes from there up to p pair up: p starts one
// when there is an even number of them. The walk back to that known start
// is mostly no step at all, so a frequent term costs little more than its
// bytes' search.
bool StartsCharacter(const std::uint8_t* text, const std::uint8_t* p) {
  const std::uint8_t* known = p;
  while (known > text && os::IsCp932LeadByte(known[-1])) --known;
  return (p - known) % 2 == 0;
}

std::size_t CharLength(std::uint8_t byte) { return os::IsCp932LeadByte(byte) ? 2 : 1; }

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
  for (const std::uint8_t* at = Find(from, static_cast<std::size_t>(end - from)); at != nullptr;
       at = Find(at + 1, static_cast<std::size_t>(end - at - 1))) {
    if (StartsCharacter(text, at) && EdgesAllow(text, at, end)) return at;
  }
  return nullptr;
}

bool TermFinder::EdgesAllow(const std::uint8_t* text, const std::uint8_t* at, const std::uint8_t* end) const {
  if (checkStart_ && at > text && IsAsciiLetterOrDigit(at[-1]) && StartsCharacter(text, at - 1)) return false;
  // The term is whole characters, so a character starts right behind it.
  const std::uint8_t* after = at + term_.size();
  return !(checkEnd_ && after < end && IsAsciiLetterOrDigit(*after));
}

}  // namespace quildo
