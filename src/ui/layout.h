#pragma once

#include <cstdint>
#include <string_view>

#include "dict/text.h"

namespace quildo::ui {

// A rectangle in pixels, x and y of its bottom-left corner.
struct Rect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct MainControls {
  Rect SearchField;
  Rect ResultPane;
  Rect ActionButton;
};

// The controls after the window grew by dcx and dcy: the search field keeps
// its left edge, height and distance from the top while it widens, the
// result pane keeps its bottom-left corner and grows, the button keeps its
// size and its distance from the top and right edges.
MainControls RelayoutControls(const MainControls& controls, int dcx, int dcy);

// Where a window of dialog's size stands centred over owner (x and y of
// its bottom-left corner, as Rect's).
Rect CenteredOver(const Rect& owner, const Rect& dialog);

// The clipboard's text as the search term: its first line (up to the first
// CR, LF or zero byte) without the white space at either end (blanks, tabs,
// ideographic spaces), cut to 255 bytes.
Text ClipboardTerm(std::string_view clipboard);

}  // namespace quildo::ui
