#pragma once

// Changes to the dictionary list of the choices that keep the editable mark
// on its name: it moves with the name, goes with it, and is dropped when the
// name becomes the first one.

#include <cstddef>
#include <string>

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

// False when the list is full.
bool AppendName(ConfigChoices& choices, std::string name);
void RemoveName(ConfigChoices& choices, std::size_t index);
// Swaps the names at index and index + 1 (nothing when index + 1 is past the end).
void SwapWithNext(ConfigChoices& choices, std::size_t index);
// Marks the name at index editable (unmarking any other), or unmarks it.
// False, and nothing changes, for the first name or an index past the end.
bool SetEditable(ConfigChoices& choices, std::size_t index, bool editable);
bool IsEditable(const ConfigChoices& choices, std::size_t index);

}  // namespace quildo::ganvix12
