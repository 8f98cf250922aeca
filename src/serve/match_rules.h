#pragma once

// The comparisons behind the MATCH strategies that are not plain prefixes:
// Soundex codes, the words inside a headword, and regular expressions.
// Headwords come here folded (search/fold.h), as CP932 bytes, except for
// the regular expressions, which read UTF-8. One edit is the suggestions'
// distance (search/suggestion_distance.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::serve {

// Knuth's Soundex of the ASCII letters in word: the first letter in upper
// case and three digits, "" when word has no letter.
std::string Soundex(std::string_view word);

// The words of a folded headword: the runs between blanks and the ASCII
// marks that part words.
std::vector<std::string_view> HeadwordWords(std::string_view folded);

// "skip#count#word" of the nprefix strategy.
struct CountedPrefix {
  std::size_t Skip = 0;
  std::size_t Count = 0;
  std::string Word;
};
std::optional<CountedPrefix> ParseCountedPrefix(std::string_view text);

// A POSIX regular expression, extended (re) or basic (regexp), matched
// without regard to case against UTF-8 headwords. Each match is bounded,
// so that no pattern can hold a thread for long.
class HeadwordPattern {
 public:
  enum class Syntax { Extended, Basic };
  // Nothing when pattern is not a valid expression.
  static std::optional<HeadwordPattern> Compile(std::string_view pattern, Syntax syntax);
  bool Matches(std::string_view utf8) const;

 private:
  struct Compiled;
  explicit HeadwordPattern(std::shared_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}
  std::shared_ptr<Compiled> compiled_;
};

// pattern in PCRE2's syntax, with POSIX's meaning: brackets copied as
// classes, and in a basic expression \( \) \{ \} as groups and intervals
// and ( ) { } | + ? as themselves.
std::string PosixToPcre(std::string_view pattern, HeadwordPattern::Syntax syntax);

}  // namespace quildo::serve
