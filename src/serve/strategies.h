#pragma once

// The match strategies a DICT client may name, with the descriptions SHOW
// STRAT gives.

#include <optional>
#include <span>
#include <string_view>

namespace quildo::serve {

enum class Strategy : unsigned char {
  Exact,
  Prefix,
  NPrefix,
  Substring,
  Suffix,
  Re,
  Regexp,
  Soundex,
  Lev,
  Word,
  First,
  Last,
};

struct StrategyName {
  Strategy Kind;
  std::string_view Name;
  std::string_view Description;
};

std::span<const StrategyName> Strategies();

// The strategy of that name, "." being the default (lev, the one that
// serves spell checking best); nothing for an unknown name.
std::optional<Strategy> StrategyNamed(std::string_view name);

}  // namespace quildo::serve
