#pragma once

// The operands that the commands share: a word and a dictionary file. Each
// complains on the terminal when the operand cannot be used.

#include <string>
#include <string_view>

#include "dict/dictionary.h"
#include "dict/text.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

bool ReadWordOperand(const std::string& argument, bool raw, const Terminal& terminal, Text& word);
// A translation or an example; field names it.
bool ReadFieldOperand(const std::string& argument, bool raw, std::string_view field, const Terminal& terminal,
                      Text& text);

// Whether path can be held as a dictionary's file name.
bool CheckFileNameOperand(const std::string& path, const Terminal& terminal);

// Tells, on the error stream, that dict was read as it was before an edit
// of it that was cut short (its journal lies beside it).
void NoteInterruptedEdit(const Dictionary& dict, const Terminal& terminal);
// Names a stale journal beside dict, which refuses its edits, and what to
// do about it.
void NoteStaleJournals(const Dictionary& dict, const Terminal& terminal);

// Opens path as dict; false when its status is not ok.
bool OpenDictionaryOperand(const std::string& path, const Terminal& terminal, Dictionary& dict);

}  // namespace quildo::tool
