/*
 * Turns loaded settings into the configurator's record, moving the editable mark out of the names
 * and into a slot number.
 */
#include "tools/ganvix12/config_choices.h"

#include <algorithm>

namespace quildo::ganvix12 {

ConfigChoices ChoicesFromSettings(const app::Settings& settings) {
  ConfigChoices choices;
  choices.Items = settings.DispItems;
  choices.Incremental = settings.RunMode == app::RunModes::IncMode;
  const int count = std::min<std::int32_t>(settings.LexCount, kMaxDictionaries);
  for (int slot = 1; slot <= count; ++slot) {
    std::string name = settings.LexFile(slot).str();
    // The names "!a", "!b", "!c" become "!a", "b", "c" with EditableSlot 3: the first slot keeps
    // its "!" as part of the name.
    if (slot >= kFirstEditableSlot && !name.empty() && name.front() == kEditableMark) {
      name.erase(0, 1);
      choices.EditableSlot = slot;
    }
    choices.Dictionaries.push_back(std::move(name));
  }
  return choices;
}

ConfigChoices ChoicesFromConfigBytes(std::string_view bytes) {
  // LexCount 0, so that the name lines are read.
  app::Settings settings;
  app::LoadConfigFromBytes(settings, bytes);
  return ChoicesFromSettings(settings);
}

}  // namespace quildo::ganvix12
