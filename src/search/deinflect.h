#pragma once

// Japanese verbs and adjectives as a dictionary lists them: 食べました as
// 食べる, 高かった as 高い.

#include <string>
#include <string_view>
#include <vector>

namespace quildo::search {

// The forms that word (UTF-8) may be an inflection of, by undoing one
// ending after another (食べたくなかった, 食べたくない, 食べたい, 食べる), the
// fewest steps first and, among forms found in as many steps, the one of
// the longest ending first. Most are no words at all: a caller keeps those
// a dictionary holds. word itself is not among them.
std::vector<std::string> DeinflectionsOf(std::string_view word);

}  // namespace quildo::search
