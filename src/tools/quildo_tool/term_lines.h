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

// Calls take, in order, with each line of source that can be taken as a
// term (converted from UTF-8 unless raw, at most the field's 254 bytes),
// and reports each line that cannot with sourceName and its number; the
// number of lines left out.
std::size_t ForEachTerm(std::string_view source, bool raw, const std::string& sourceName, const Terminal& terminal,
                        const std::function<void(const Text&)>& take);

}  // namespace quildo::tool
