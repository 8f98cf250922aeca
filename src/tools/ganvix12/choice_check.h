#pragma once

// Whether a set of choices can be written so that the program reads the
// same choices back.

#include <string_view>

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

enum class ChoiceProblem {
  None,
  ItemsOutOfRange,      // not 0..20
  TooManyDictionaries,  // more than eight
  EditableOutOfRange,   // not 0, and not a slot 2..count
  NameHasLineEnd,       // CR or LF would split the line
  NameHasEndOfFile,     // a Ctrl-Z would end the file there
  NameNotRead,          // empty, one blank, or a first byte below 0x20: passed over
  NameTooLong,          // more than 255 bytes with its mark
  NameLooksMarked,      // a later name that is not editable but starts with "!"
};

struct ChoiceCheck {
  ChoiceProblem Problem = ChoiceProblem::None;
  int Slot = 0;  // the name's slot, for the name problems
  bool ok() const { return Problem == ChoiceProblem::None; }
};

// The problem of one name on its own (no slot rules), for refusing it as
// soon as it is added.
ChoiceProblem CheckName(std::string_view name);
// The first problem of the choices, slot by slot.
ChoiceCheck CheckChoices(const ConfigChoices& choices);

}  // namespace quildo::ganvix12
