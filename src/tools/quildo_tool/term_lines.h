#pragma once

// The terms of lookup --terms: one a line, as a user leaves them in the
// search field one after the other.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "dict/text.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Calls take with the number (from 1) and the bytes of every line of
// source. A line ends with LF or CR LF; a last line without one counts too,
// and an empty line is a term of its own (the field emptied).
void ForEachLine(std::string_view source, const std::function<void(std::size_t, std::string_view)>& take);

// Whether every line of source can be taken as a term (converted from UTF-8
// unless raw, at most the field's 254 bytes); each line that cannot is
// reported with sourceName and its number.
bool CheckTermLines(std::string_view source, bool raw, const std::string& sourceName, const Terminal& terminal);

// Calls take with each term of source, which CheckTermLines accepted.
void ForEachTerm(std::string_view source, bool raw, const std::function<void(const Text&)>& take);

}  // namespace quildo::tool
