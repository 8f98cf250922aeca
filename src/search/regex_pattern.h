#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quildo::search {

// A PCRE2 regular expression searched for (not anchored, as grep -E does)
// in CP932 texts. The pattern and the texts meet as UTF-8, so that "." is
// one character and Japanese patterns mean what they show.
class RegexPattern {
 public:
  // The compiled pattern, or nullptr with problem set to PCRE2's message
  // and the offset in the UTF-8 pattern where it found the fault.
  static std::unique_ptr<RegexPattern> Compile(std::string_view utf8, bool caseless, std::string& problem);
  ~RegexPattern();
  RegexPattern(const RegexPattern&) = delete;
  RegexPattern& operator=(const RegexPattern&) = delete;

  // Not const: the UTF-8 of the text and the match data are kept here, so
  // that a match allocates nothing. One thread at a time.
  bool Matches(std::string_view cp932);

 private:
  struct Compiled;
  explicit RegexPattern(std::unique_ptr<Compiled> compiled);

  std::unique_ptr<Compiled> compiled_;
  std::string utf8_;
};

}  // namespace quildo::search
