#include "ui/layout.h"

#include <algorithm>

#include "os/cp932_bytes.h"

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

Rect CenteredOver(const Rect& owner, const Rect& dialog) {
  return {owner.X + (owner.Width - dialog.Width) / 2, owner.Y + (owner.Height - dialog.Height) / 2, dialog.Width,
          dialog.Height};
}

namespace {

// The ideographic space, white space in Japanese text.
constexpr std::string_view kWideSpace = "\x81\x40";

bool IsWhiteSpace(std::string_view character) {
  if (character.size() == 2) return character == kWideSpace;
  return character[0] == ' ' || character[0] == '\t' || character[0] == '\v' || character[0] == '\f';
}

}  // namespace

// The line is walked by characters, so that the trail byte of a double-byte
// character is never taken for white space.
Text ClipboardTerm(std::string_view clipboard) {
  const std::string_view line = clipboard.substr(0, clipboard.find_first_of(std::string_view("\0\r\n", 3)));
  std::size_t start = line.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = os::Cp932CharSizeAt(line, at);
    if (!IsWhiteSpace(line.substr(at, length))) {
      start = std::min(start, at);
      end = at + length;
    }
    at += length;
  }
  return start < end ? Text(line.substr(start, end - start)) : Text();
}

}  // namespace quildo::ui
