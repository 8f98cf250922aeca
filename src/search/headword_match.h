#pragma once

// Which headwords a pattern takes: wildcards, a regular expression, or a
// literal end or part, each on whole characters, folded or not.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "search/fold.h"
#include "search/glob_pattern.h"
#include "search/regex_pattern.h"

namespace quildo::search {

enum class MatchKind : std::uint8_t { Glob, Regex, Suffix, Substring };

// The names the tool takes for the kinds ("glob", "regex", "suffix",
// "substring"), and back.
std::optional<MatchKind> MatchKindNamed(std::string_view name);

struct MatchRequest {
  MatchKind Kind = MatchKind::Glob;
  std::string Pattern;  // CP932
  // Glob, suffix and substring compare folded forms; a regular expression
  // ignores case.
  bool Fold = true;
};

class HeadwordMatcher;

struct MatcherOrProblem {
  std::unique_ptr<HeadwordMatcher> Matcher;
  std::string Problem;  // English, when there is no matcher
};

class HeadwordMatcher {
 public:
  static MatcherOrProblem Make(const MatchRequest& request);
  // A matcher of the same pattern for another thread; nullptr only when
  // there was no memory to compile it again.
  std::unique_ptr<HeadwordMatcher> Another() const;

  // Not const: the folded headword is kept here, so that a match allocates
  // nothing. One thread at a time.
  bool Matches(std::string_view headword);

 private:
  explicit HeadwordMatcher(const MatchRequest& request);
  bool MatchesLiterally(std::string_view text) const;

  MatchRequest request_;
  MatchKind kind_;
  bool fold_;
  // The pattern as compared (folded with fold_), for suffix and substring.
  std::string literal_;
  // Bytes that every matching headword holds as it stands, before it is
  // folded: most headwords are ruled out by looking for them alone.
  std::string rawNeedle_;
  std::optional<GlobPattern> glob_;
  std::unique_ptr<RegexPattern> regex_;
  FoldedKey folded_;
};

}  // namespace quildo::search
