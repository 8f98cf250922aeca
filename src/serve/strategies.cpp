#include "serve/strategies.h"

#include <array>

namespace quildo::serve {
namespace {

constexpr std::array<StrategyName, 12> kStrategies = {{
    {Strategy::Exact, "exact", "Match headwords exactly"},
    {Strategy::Prefix, "prefix", "Match prefixes"},
    {Strategy::NPrefix, "nprefix", "Match prefixes (skip, count)"},
    {Strategy::Substring, "substring", "Match substring occurring anywhere in a headword"},
    {Strategy::Suffix, "suffix", "Match suffixes"},
    {Strategy::Re, "re", "POSIX 1003.2 (modern) regular expressions"},
    {Strategy::Regexp, "regexp", "Old (basic) regular expressions"},
    {Strategy::Soundex, "soundex", "Match using SOUNDEX algorithm"},
    {Strategy::Lev, "lev", "Match headwords within Levenshtein distance one"},
    {Strategy::Word, "word", "Match separate words within headwords"},
    {Strategy::First, "first", "Match the first word within headwords"},
    {Strategy::Last, "last", "Match the last word within headwords"},
}};

constexpr std::string_view kDefaultStrategy = ".";

}  // namespace

std::span<const StrategyName> Strategies() { return kStrategies; }

std::optional<Strategy> StrategyNamed(std::string_view name) {
  if (name == kDefaultStrategy) return Strategy::Lev;
  for (const StrategyName& s : kStrategies) {
    if (s.Name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + ('a' - 'A')) : name[i];
      same = c == s.Name[i];
    }
    if (same) return s.Kind;
  }
  return std::nullopt;
}

}  // namespace quildo::serve
