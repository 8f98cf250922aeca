#pragma once

// The main window's place, size and search mode as the user left them,
// kept in the state folder rather than in QUILDO.CFG, whose layout stays as
// the configurator writes it. The file's own values are kept beside them:
// when the configurator has saved other ones since, the file's win.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

namespace quildo::app {

inline constexpr std::string_view kWindowStateFileName = "state";

// PM-style, as QUILDO.CFG holds them: origin at the bottom left.
struct WindowPlace {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Width = 0;
  std::int16_t Height = 0;
  RunModes Mode = RunModes::NormalMode;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct WindowState {
  // Whether the file held both places.
  bool Known = false;
  WindowPlace Remembered;
  // QUILDO.CFG's values when Remembered was kept.
  WindowPlace FileValues;
  // Lines that are not ours, kept as they stood.
  std::vector<std::string> OtherLines;
};

struct WindowStateRead {
  WindowState State;
  std::vector<std::string> Problems;
};

WindowStateRead ParseWindowState(std::string_view text, std::string_view name);
std::string FormatWindowState(const WindowState& state);

WindowPlace PlaceOf(const Settings& settings);
// QUILDO.CFG's place and mode as a start would read them now.
WindowPlace FilePlaceOf(const Settings& settings);
// The remembered place and mode in settings, unless the file's values
// (already in settings) are no longer those they were remembered with.
void ApplyRememberedPlace(const WindowState& state, Settings& settings);

}  // namespace quildo::app
