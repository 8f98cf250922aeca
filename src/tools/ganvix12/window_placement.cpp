#include "tools/ganvix12/window_placement.h"

#include <algorithm>

namespace quildo::ganvix12 {
namespace {

// start moved into [low, low + room - size], or to low when it does not fit.
int Clamp(int start, int size, int low, int room) { return std::max(low, std::min(start, low + room - size)); }

}  // namespace

ScreenRect MainWindowRect(const WindowPlace& place, const ScreenRect& desktop) {
  return {desktop.X + place.X, desktop.Y + desktop.Height - place.Y - place.Height, place.Width, place.Height};
}

ScreenPoint PlaceOnScreen(const ScreenRect& mainWindow, int outerWidth, int outerHeight, const ScreenRect& screen) {
  const int left = mainWindow.X + (mainWindow.Width - outerWidth) / 2;
  const int top = mainWindow.Y + (mainWindow.Height - outerHeight) / 2;
  return {Clamp(left, outerWidth, screen.X, screen.Width), Clamp(top, outerHeight, screen.Y, screen.Height)};
}

}  // namespace quildo::ganvix12
