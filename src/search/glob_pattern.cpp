#include "search/glob_pattern.h"

#include "search/cp932_chars.h"
#include "search/fold.h"

namespace quildo::search {

GlobPattern::GlobPattern(std::string_view cp932, bool fold) {
  std::string literal;
  for (std::size_t at = 0; at < cp932.size();) {
    const char c = cp932[at];
    const std::size_t size = Cp932CharSizeAt(cp932, at);
    if (size == 1 && (c == '*' || c == '?')) {
      EndLiteral(literal, fold);
      if (c == '*') {
        segments_.emplace_back();
      } else {
        segments_.back().push_back(Item{true, 0, {0, 0}});
      }
      ++at;
      continue;
    }
    // A lone '\' at the end stands for itself.
    if (size == 1 && c == '\\' && at + 1 < cp932.size()) ++at;
    const std::size_t take = Cp932CharSizeAt(cp932, at);
    literal.append(cp932.substr(at, take));
    at += take;
  }
  EndLiteral(literal, fold);
}

// Literal runs are folded whole, for folding may join two characters (a
// half-width kana and its voiced mark) into one.
void GlobPattern::EndLiteral(std::string& literal, bool fold) {
  if (literal.empty()) return;
  if (fold) literal = FoldToString(literal);
  for (std::size_t at = 0; at < literal.size();) {
    Item item;
    item.size = static_cast<std::uint8_t>(Cp932CharSizeAt(literal, at));
    for (std::uint8_t k = 0; k < item.size; ++k) item.bytes[k] = static_cast<std::uint8_t>(literal[at + k]);
    segments_.back().push_back(item);
    at += item.size;
  }
  if (literal.size() > longestLiteral_.size()) longestLiteral_ = literal;
  literals_.push_back(std::move(literal));
  literal.clear();
}

bool HoldsWildcard(std::string_view cp932) {
  for (std::size_t at = 0; at < cp932.size();) {
    const char c = cp932[at];
    const std::size_t size = Cp932CharSizeAt(cp932, at);
    if (size == 1 && (c == '*' || c == '?')) return true;
    if (size == 1 && c == '\\' && at + 1 < cp932.size()) ++at;
    at += Cp932CharSizeAt(cp932, at);
  }
  return false;
}

std::size_t GlobPattern::MatchAt(const Segment& segment, std::string_view text, std::size_t at) {
  for (const Item& item : segment) {
    if (at >= text.size()) return std::string_view::npos;
    const std::size_t size = Cp932CharSizeAt(text, at);
    if (!item.any) {
      if (size != item.size) return std::string_view::npos;
      for (std::size_t k = 0; k < size; ++k) {
        if (static_cast<std::uint8_t>(text[at + k]) != item.bytes[k]) return std::string_view::npos;
      }
    }
    at += size;
  }
  return at;
}

// Every segment has a fixed number of characters, so taking each middle
// one at its first place leaves the most room for the rest: no
// backtracking is needed.
bool GlobPattern::Matches(std::string_view text) const {
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t at = MatchAt(segments_.front(), text, 0);
  if (segments_.size() == 1 || at == npos) return at == text.size();
  for (std::size_t s = 1; s + 1 < segments_.size(); ++s) {
    std::size_t end = npos;
    while ((end = MatchAt(segments_[s], text, at)) == npos) {
      if (at >= text.size()) return false;
      at += Cp932CharSizeAt(text, at);
    }
    at = end;
  }
  for (;;) {
    if (MatchAt(segments_.back(), text, at) == text.size()) return true;
    if (at >= text.size()) return false;
    at += Cp932CharSizeAt(text, at);
  }
}

}  // namespace quildo::search
