#pragma once

// What create and import share: the layout of the new file and its
// creation, which never replaces a file and never leaves part of one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// The builder's options from the command line; defaultIndexSize stands in
// for an index size not given (0: sized to fit).
BuildOptions LayoutOptions(const LayoutChoice& choice, std::size_t defaultIndexSize);

// Each complains and returns false when the file cannot be made.
bool CheckLayout(const BuildOptions& options, const Terminal& terminal);
bool CheckNameIsFree(const std::string& path, const Terminal& terminal);
bool WriteNewDictionary(const std::string& path, const std::vector<std::uint8_t>& bytes, const Terminal& terminal);

}  // namespace quildo::tool
