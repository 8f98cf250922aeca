#pragma once

// The operands that the commands share: a word and a dictionary file. Each
// complains on the terminal when the operand cannot be used.

#include <string>

#include "dict/dictionary.h"
#include "dict/text.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

bool ReadWordOperand(const std::string& argument, bool raw, const Terminal& terminal, Text& word);

// Opens path as dict; false when its status is not ok.
bool OpenDictionaryOperand(const std::string& path, const Terminal& terminal, Dictionary& dict);

}  // namespace quildo::tool
