#pragma once

#include <optional>
#include <string>

#include "pm/types.h"

// Our own: the font of a window's text, and the toolkit's dialog that
// chooses one. Main thread only.
namespace quildo::pm {

// A family (UTF-8) and a size in points; an empty family is the toolkit's
// own font at its own size.
struct FontName {
  std::string Family;
  int PointSize = 0;
  friend bool operator==(const FontName&, const FontName&) = default;
};

// The font that windows get from the toolkit when none is set.
FontName WinDefaultFont();
// Sets the font of a control or a frame (and the controls inside it); an
// empty family gives it the toolkit's font again.
bool WinSetFont(HWND window, const FontName& font);
FontName WinQueryFont(HWND window);
// The toolkit's font dialog, application-modal over owner, starting at
// font; none when the user cancels. With a font-dialog hook set, the hook
// answers in its place.
std::optional<FontName> WinFontDlg(HWND owner, const FontName& font);

// How many whole lines of its font a multi-line edit's text area shows; 0
// for a window that is none.
int WinQueryVisibleLines(HWND window);
// The height in pixels that a control needs to show one line of its font
// whole: its toolkit's size hint.
int WinQueryFitHeight(HWND window);

}  // namespace quildo::pm
