#include "search/headword_match.h"

#include <array>
#include <utility>

#include "os/cp932.h"
#include "search/cp932_chars.h"

namespace quildo::search {

namespace {

constexpr auto kKindNames = std::to_array<std::pair<std::string_view, MatchKind>>({
    {"glob", MatchKind::Glob},
    {"regex", MatchKind::Regex},
    {"suffix", MatchKind::Suffix},
    {"substring", MatchKind::Substring},
});

// Only a place where a character of text starts can begin a match of
// whole characters; a pattern read from that place falls into the same
// characters, so the match also ends on a boundary.
bool ContainsOnBoundary(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  std::size_t from = 0;
  for (std::size_t found; (found = text.find(part, from)) != text.npos; from = found + 1) {
    if (IsCharBoundary(text, found)) return true;
  }
  return false;
}

bool EndsOnBoundary(std::string_view text, std::string_view end) {
  return text.ends_with(end) && IsCharBoundary(text, text.size() - end.size());
}

}  // namespace

std::optional<MatchKind> MatchKindNamed(std::string_view name) {
  for (const auto& [kindName, kind] : kKindNames) {
    if (kindName == name) return kind;
  }
  return std::nullopt;
}

HeadwordMatcher::HeadwordMatcher(const MatchRequest& request) : kind_(request.Kind), fold_(request.Fold) {}

MatcherOrProblem HeadwordMatcher::Make(const MatchRequest& request) {
  MatcherOrProblem made;
  std::unique_ptr<HeadwordMatcher> matcher(new HeadwordMatcher(request));
  switch (request.Kind) {
    case MatchKind::Glob:
      matcher->glob_.emplace(request.Pattern, request.Fold);
      break;
    case MatchKind::Regex: {
      const std::optional<std::string> utf8 = os::Utf8FromCp932(request.Pattern);
      if (!utf8) {
        made.Problem = "the regular expression is no CP932 text";
        return made;
      }
      matcher->regex_ = RegexPattern::Compile(*utf8, request.Fold, made.Problem);
      if (!matcher->regex_) return made;
      break;
    }
    case MatchKind::Suffix:
    case MatchKind::Substring:
      matcher->literal_ = request.Fold ? FoldToString(request.Pattern) : request.Pattern;
      break;
  }
  made.Matcher = std::move(matcher);
  return made;
}

bool HeadwordMatcher::Matches(std::string_view headword) {
  if (kind_ == MatchKind::Regex) return regex_->Matches(headword);
  if (!fold_) return MatchesLiterally(headword);
  Fold(headword, folded_);
  return MatchesLiterally(folded_.view());
}

bool HeadwordMatcher::MatchesLiterally(std::string_view text) const {
  switch (kind_) {
    case MatchKind::Glob:
      // Most headwords lack the pattern's longest literal part, and looking
      // for it costs less than a match.
      return text.find(glob_->LongestLiteral()) != text.npos && glob_->Matches(text);
    case MatchKind::Suffix:
      return EndsOnBoundary(text, literal_);
    case MatchKind::Substring:
      return ContainsOnBoundary(text, literal_);
    case MatchKind::Regex:
      break;
  }
  return false;
}

}  // namespace quildo::search
