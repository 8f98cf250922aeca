#pragma once

// What the configurator lets the user choose, apart from the window: the
// record it reads from a configuration file and writes back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

namespace quildo::ganvix12 {

inline constexpr int kMaxDictionaries = app::kLexSlots;
inline constexpr int kMaxItems = app::kMaxDispItems;
// The first dictionary is the main one and is never opened for editing.
inline constexpr int kFirstEditableSlot = 2;
// A name in slot 2..8 that starts with this byte marks the editable dictionary.
inline constexpr char kEditableMark = '!';

// The main window's position and size, PM-style (signed, origin at the
// bottom left), as the program that started the configurator gave them.
struct WindowPlace {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

struct ConfigChoices {
  int Items = app::kDefaultDispItems;
  bool Incremental = false;
  // File names as bytes, without the editable mark; slot s is element s - 1.
  std::vector<std::string> Dictionaries;
  // Slot of the editable dictionary, 2..8, or 0 for none.
  int EditableSlot = 0;
};

// The choices that a configuration file holds, read as the program reads it.
// Only the first eight names are kept. When several later names carry the
// mark, the last one is the editable dictionary, as in the program.
ConfigChoices ChoicesFromSettings(const app::Settings& settings);
ConfigChoices ChoicesFromConfigBytes(std::string_view bytes);

}  // namespace quildo::ganvix12
