#pragma once

#include <algorithm>
#include <cstdint>

#include "app/preferences.h"
#include "search/result_list.h"

namespace quildo::ui {

// The entries a look-up lists: DispItems at the least, as many as the pane
// shows lines beyond that, never more than the engine's list holds.
inline std::uint8_t ListRoom(std::uint8_t dispItems, int paneLines) {
  const int least = std::min(dispItems, search::kMaxListItems);
  return static_cast<std::uint8_t>(std::clamp(paneLines, least, static_cast<int>(search::kMaxListItems)));
}

// A font size with the zoom's points added, kept to the sizes shown.
inline int ZoomedPoints(int points, int zoom) {
  return std::clamp(points + zoom, app::kMinFontPoints, app::kMaxFontPoints);
}

}  // namespace quildo::ui
