#include "search/headword_match.h"

#include <array>
#include <utility>
#include <vector>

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

// A kanji: no other character folds to it, so a folded text holds it only
// where the text itself does.
bool FoldsOnlyFromItself(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  return Cp932CharSizeAt(text, at) == 2 && ((lead >= 0x88 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC));
}

// The longest run of such characters in the folded literal parts; with no
// folding, the longest part as it stands.
std::string RawNeedle(const std::vector<std::string>& literals, bool fold) {
  std::string_view best;
  for (const std::string& literal : literals) {
    for (std::size_t at = 0; at < literal.size();) {
      std::size_t end = at;
      while (end < literal.size() && (!fold || FoldsOnlyFromItself(literal, end))) end += Cp932CharSizeAt(literal, end);
      if (end - at > best.size()) best = std::string_view(literal).substr(at, end - at);
      at = end == at ? at + Cp932CharSizeAt(literal, at) : end;
    }
  }
  return std::string(best);
}

}  // namespace

std::optional<MatchKind> MatchKindNamed(std::string_view name) {
  for (const auto& [kindName, kind] : kKindNames) {
    if (kindName == name) return kind;
  }
  return std::nullopt;
}

HeadwordMatcher::HeadwordMatcher(const MatchRequest& request)
    : request_(request), kind_(request.Kind), fold_(request.Fold) {}

std::unique_ptr<HeadwordMatcher> HeadwordMatcher::Another() const { return Make(request_).Matcher; }

MatcherOrProblem HeadwordMatcher::Make(const MatchRequest& request) {
  MatcherOrProblem made;
  std::unique_ptr<HeadwordMatcher> matcher(new HeadwordMatcher(request));
  switch (request.Kind) {
    case MatchKind::Glob:
      matcher->glob_.emplace(request.Pattern, request.Fold);
      matcher->rawNeedle_ = RawNeedle(matcher->glob_->Literals(), request.Fold);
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
      matcher->rawNeedle_ = RawNeedle({matcher->literal_}, request.Fold);
      break;
  }
  made.Matcher = std::move(matcher);
  return made;
}

bool HeadwordMatcher::Matches(std::string_view headword) {
  if (kind_ == MatchKind::Regex) return regex_->Matches(headword);
  if (headword.find(rawNeedle_) == headword.npos) return false;
  if (!fold_) return MatchesLiterally(headword);
  Fold(headword, folded_);
  return MatchesLiterally(folded_.view());
}

bool HeadwordMatcher::MatchesLiterally(std::string_view text) const {
  switch (kind_) {
    case MatchKind::Glob:
      // Looking for the longest literal part costs less than a match.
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
