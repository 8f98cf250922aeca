#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::search {

// A wildcard pattern on CP932 text: "*" stands for any run of characters,
// "?" for one character (a double-byte character is one), "\" makes the
// character after it literal; the whole text must match. '*' and '?' are
// never the trail byte of a double-byte character, but '\' may be (ソ, 表),
// so the pattern is read character by character.
class GlobPattern {
 public:
  // With fold, the literal parts are folded (search/fold.h), to be matched
  // against folded texts.
  GlobPattern(std::string_view cp932, bool fold);

  bool Matches(std::string_view text) const;
  // The longest literal part: a text that does not contain it cannot match.
  std::string_view LongestLiteral() const { return longestLiteral_; }
  // Every literal part, folded with fold, in order.
  const std::vector<std::string>& Literals() const { return literals_; }

 private:
  // One character of a segment: '?' when any, else the character's bytes.
  struct Item {
    bool any = false;
    std::uint8_t size = 0;
    std::uint8_t bytes[2] = {0, 0};
  };
  using Segment = std::vector<Item>;

  void EndLiteral(std::string& literal, bool fold);
  // Where the segment's match that starts at at ends, or npos.
  static std::size_t MatchAt(const Segment& segment, std::string_view text, std::size_t at);

  // The parts between the stars, in order; one segment when there is none.
  std::vector<Segment> segments_{Segment{}};
  std::string longestLiteral_;
  std::vector<std::string> literals_;
};

// Whether cp932 holds a '*' or '?' that the pattern reads as a wildcard:
// one that no '\' makes literal.
bool HoldsWildcard(std::string_view cp932);

}  // namespace quildo::search
