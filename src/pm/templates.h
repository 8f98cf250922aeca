#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Dialog and menu templates as plain data. Positions and sizes are dialog
// units with the origin at the bottom left (of the desktop for a frame, of
// the frame's client area for a control); every text is CP932 bytes.
namespace quildo::pm {

enum class ControlKind { EntryField, PushButton, CheckBox, MultiLineEdit, StaticText };

// Style bits of a control; a bit that does not apply to the kind is ignored.
enum ControlStyle : std::uint32_t {
  kStyleMargin = 1u << 0,        // entry field: a margin round the text
  kStyleAutoScroll = 1u << 1,    // entry field: scrolls sideways as the text grows
  kStyleTabStop = 1u << 2,       // Tab reaches the control
  kStyleGroup = 1u << 3,         // first control of a group
  kStyleDefault = 1u << 4,       // push button: Enter presses it
  kStyleReadOnly = 1u << 5,      // multi-line edit
  kStyleWordWrap = 1u << 6,      // multi-line edit
  kStyleVScroll = 1u << 7,       // multi-line edit: vertical scroll bar
  kStyleBorder = 1u << 8,        // multi-line edit
  kStyleAutoCheckBox = 1u << 9,  // check box: a click ticks or clears it
  kStyleCentered = 1u << 10,     // static text
};

struct ControlTemplate {
  ControlKind Kind = ControlKind::StaticText;
  std::uint16_t Id = 0;  // 0 for a control that is never addressed
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Cx = 0;
  std::int16_t Cy = 0;
  std::uint32_t Style = 0;
  std::string Text;
};

// Frame bits of a dialog; a frame without kFrameMaxButton has no maximize
// button.
enum FrameStyle : std::uint32_t {
  kFrameTitleBar = 1u << 0,
  kFrameSysMenu = 1u << 1,
  kFrameMinButton = 1u << 2,
  kFrameMaxButton = 1u << 3,
  kFrameSizeBorder = 1u << 4,
  kFrameDialogBorder = 1u << 5,
};

struct DialogTemplate {
  std::uint16_t Id = 0;
  std::int16_t X = 0;
  std::int16_t Y = 0;
  std::int16_t Cx = 0;
  std::int16_t Cy = 0;
  std::uint32_t Frame = 0;
  std::string Title;
  std::vector<ControlTemplate> Controls;  // in tab order
};

enum class MenuItemKind {
  Submenu,      // opens Items
  Command,      // WM_COMMAND with Id
  SystemClose,  // WM_SYSCOMMAND with SC_CLOSE, which the default procedure turns into WM_CLOSE
};

// A tab in Text separates the label from its shortcut text; a shortcut text
// of the form ^X is bound as Ctrl+X.
struct MenuItem {
  std::uint16_t Id = 0;
  std::string Text;
  MenuItemKind Kind = MenuItemKind::Command;
  std::vector<MenuItem> Items;
};

struct MenuTemplate {
  std::uint16_t Id = 0;
  std::vector<MenuItem> Items;
};

}  // namespace quildo::pm
