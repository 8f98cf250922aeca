#pragma once

// Where the configurator's window opens: over the program's main window and
// wholly on the screen that holds it. Rectangles here are Qt-style: origin
// at the top left, y growing downwards.

#include "tools/ganvix12/config_choices.h"

namespace quildo::ganvix12 {

struct ScreenRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  int CentreX() const { return X + Width / 2; }
  int CentreY() const { return Y + Height / 2; }
};

struct ScreenPoint {
  int X = 0;
  int Y = 0;
};

// The main window's rectangle from its PM-style box (origin at the bottom
// left of the desktop, the whole virtual screen), as the program converts it.
ScreenRect MainWindowRect(const WindowPlace& place, const ScreenRect& desktop);

// The top-left corner of a window of the given outer size (frame included):
// centred over the main window, then moved so that it lies wholly within
// `screen`, the usable area of the screen that holds the main window. A
// window larger than the screen keeps its top-left corner on it.
ScreenPoint PlaceOnScreen(const ScreenRect& mainWindow, int outerWidth, int outerHeight, const ScreenRect& screen);

}  // namespace quildo::ganvix12
