#pragma once

// Xlib's names clash with Qt's (None, Bool, Status): its one use is kept in
// a file that includes no Qt.
namespace quildo::ui {

// The code of the key named keySymbol ("Q", "F12", "Escape") on display's
// keyboard (an Xlib Display); 0 when the name is no key or the keyboard has
// no such key.
unsigned X11KeyCode(void* display, const char* keySymbol);

}  // namespace quildo::ui
