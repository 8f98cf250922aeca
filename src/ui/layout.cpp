#include "ui/layout.h"

namespace quildo::ui {

MainControls RelayoutControls(const MainControls& c, int dcx, int dcy) {
  MainControls moved = c;
  moved.SearchField.Y += dcy;
  moved.SearchField.Width += dcx;
  moved.ResultPane.Width += dcx;
  moved.ResultPane.Height += dcy;
  moved.ActionButton.X += dcx;
  moved.ActionButton.Y += dcy;
  return moved;
}

Text ClipboardTerm(std::string_view clipboard) {
  const std::size_t zero = clipboard.find('\0');
  return Text(clipboard.substr(0, zero));
}

}  // namespace quildo::ui
