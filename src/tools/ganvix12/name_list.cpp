/*
 * Edits the dictionary list while keeping EditableSlot on the same name. Callers pass indexes that
 * count from 0, whereas EditableSlot counts from 1 and holds 0 when no name is marked, so SlotOf
 * converts an index before it is compared with the mark.
 */
#include "tools/ganvix12/name_list.h"

#include <utility>

namespace quildo::ganvix12 {
namespace {

int SlotOf(std::size_t index) { return static_cast<int>(index) + 1; }

}  // namespace

bool AppendName(ConfigChoices& choices, std::string name) {
  if (choices.Dictionaries.size() >= static_cast<std::size_t>(kMaxDictionaries)) return false;
  choices.Dictionaries.push_back(std::move(name));
  return true;
}

void RemoveName(ConfigChoices& choices, std::size_t index) {
  if (index >= choices.Dictionaries.size()) return;
  const int slot = SlotOf(index);
  choices.Dictionaries.erase(choices.Dictionaries.begin() + static_cast<std::ptrdiff_t>(index));
  // With the mark on slot 3, removing index 2 clears it and removing index 0 lowers it to 2.
  if (choices.EditableSlot == slot) {
    choices.EditableSlot = 0;
  } else if (choices.EditableSlot > slot) {
    --choices.EditableSlot;
  }
  // Removing index 0 with the mark on slot 2 has just brought it to 1, which may not be marked.
  if (choices.EditableSlot < kFirstEditableSlot) choices.EditableSlot = 0;
}

void SwapWithNext(ConfigChoices& choices, std::size_t index) {
  if (index + 1 >= choices.Dictionaries.size()) return;
  std::swap(choices.Dictionaries[index], choices.Dictionaries[index + 1]);
  const int slot = SlotOf(index);
  if (choices.EditableSlot == slot) {
    choices.EditableSlot = slot + 1;
  } else if (choices.EditableSlot == slot + 1) {
    choices.EditableSlot = slot < kFirstEditableSlot ? 0 : slot;
  }
}

bool SetEditable(ConfigChoices& choices, std::size_t index, bool editable) {
  if (index >= choices.Dictionaries.size() || SlotOf(index) < kFirstEditableSlot) return false;
  if (editable) {
    choices.EditableSlot = SlotOf(index);
  } else if (choices.EditableSlot == SlotOf(index)) {
    // Unmarking a name that does not carry the mark leaves another name's mark alone and still
    // returns true.
    choices.EditableSlot = 0;
  }
  return true;
}

bool IsEditable(const ConfigChoices& choices, std::size_t index) {
  return index < choices.Dictionaries.size() && choices.EditableSlot == SlotOf(index);
}

}  // namespace quildo::ganvix12
