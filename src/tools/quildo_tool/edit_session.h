#pragma once

// What add, delete and modify share: their operands, the dictionary opened
// for editing, the edit with its write-back, and what the user is told.

#include <string>
#include <string_view>

#include "dict/editable_dictionary.h"
#include "dict/text.h"
#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

struct EditOperands {
  std::string path;
  std::string wordArgument;  // as given, for the messages
  Text word;
  Text translation;
  Text example;  // empty: none
};

// DICT WORD, and with texts TRANSLATION [EXAMPLE] after them. Complains and
// returns false when one cannot be used.
bool ReadEditOperands(const Invocation& invocation, bool withTexts, const Terminal& terminal, EditOperands& operands);

// kExitOk when dict is open and can be edited, else the exit code to end
// with; the problem has been told.
int OpenForEditing(const std::string& path, const Terminal& terminal, EditableDictionary& dict);

// How one kind of edit is told: "added" "to", "deleted" "from", ...
struct EditWording {
  std::string_view done;
  std::string_view preposition;
};

inline constexpr EditWording kAddWording{"added", "to"};
inline constexpr EditWording kDeleteWording{"deleted", "from"};
// A word that is not there to modify is added, as the window does.
inline constexpr EditWording kModifyWording{"modified", "in"};

// Applies the edit with its write-back of header and index, tells what
// happened and returns the exit code.
int RunEdit(EditableDictionary& dict, const EditRequest& request, const EditOperands& operands,
            const EditWording& wording, const Terminal& terminal);

}  // namespace quildo::tool
