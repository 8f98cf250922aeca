/*
 * Tests choices for anything that would not survive being written to the configuration file and
 * read again, and gives the first problem found. The limits of the whole set come first, then each
 * name is tested on its own and against the rules of its slot.
 */
#include "tools/ganvix12/choice_check.h"

#include <cstdint>

#include "dict/text.h"

namespace quildo::ganvix12 {
namespace {

constexpr char kEndOfFile = '\x1A';

// The program passes over a name line that does not sort above " ".
bool IsPassedOver(std::string_view name) {
  if (name.empty() || name == " ") return true;
  // Compared as std::uint8_t, since a plain char may be signed and bytes from 0x80 up would then
  // count as below 0x20.
  return static_cast<std::uint8_t>(name.front()) < 0x20;
}

ChoiceProblem CheckNameInSlot(const ConfigChoices& choices, int slot) {
  const std::string& name = choices.Dictionaries[static_cast<std::size_t>(slot - 1)];
  const ChoiceProblem own = CheckName(name);
  if (own != ChoiceProblem::None) return own;
  const bool editable = choices.EditableSlot == slot;
  // The mark takes a byte: a 255-byte name passes CheckName but is too long in the editable slot,
  // where it makes 256.
  if (name.size() + (editable ? 1 : 0) > Text::kCapacity) return ChoiceProblem::NameTooLong;
  if (slot >= kFirstEditableSlot && !editable && name.front() == kEditableMark) {
    return ChoiceProblem::NameLooksMarked;
  }
  return ChoiceProblem::None;
}

}  // namespace

ChoiceProblem CheckName(std::string_view name) {
  // CR, LF and Ctrl-Z are below 0x20 too, so they are looked for before IsPassedOver, which would
  // report a leading one as NameNotRead.
  if (name.find_first_of("\r\n") != std::string_view::npos) return ChoiceProblem::NameHasLineEnd;
  if (name.find(kEndOfFile) != std::string_view::npos) return ChoiceProblem::NameHasEndOfFile;
  if (IsPassedOver(name)) return ChoiceProblem::NameNotRead;
  if (name.size() > Text::kCapacity) return ChoiceProblem::NameTooLong;
  return ChoiceProblem::None;
}

ChoiceCheck CheckChoices(const ConfigChoices& choices) {
  if (choices.Items < 0 || choices.Items > kMaxItems) return {ChoiceProblem::ItemsOutOfRange};
  const auto count = static_cast<int>(choices.Dictionaries.size());
  if (count > kMaxDictionaries) return {ChoiceProblem::TooManyDictionaries};
  const bool editableFits = choices.EditableSlot >= kFirstEditableSlot && choices.EditableSlot <= count;
  if (choices.EditableSlot != 0 && !editableFits) return {ChoiceProblem::EditableOutOfRange};
  for (int slot = 1; slot <= count; ++slot) {
    const ChoiceProblem problem = CheckNameInSlot(choices, slot);
    if (problem != ChoiceProblem::None) return {problem, slot};
  }
  return {};
}

}  // namespace quildo::ganvix12
