#include "ui/desktop/x11_key_code.h"

#include <X11/Xlib.h>

namespace quildo::ui {

unsigned X11KeyCode(void* display, const char* keySymbol) {
  const KeySym symbol = XStringToKeysym(keySymbol);
  if (symbol == NoSymbol) return 0;
  return XKeysymToKeycode(static_cast<Display*>(display), symbol);
}

}  // namespace quildo::ui
