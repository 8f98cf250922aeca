#pragma once

// A DICT command line as its words: atoms and quoted strings, with the
// quoting taken away ("new york" and new\ york are both one word).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::serve {

// The words of line (without its line end), or nothing when a quoted string
// is not closed or a control character stands outside one.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line);

}  // namespace quildo::serve
