#pragma once

#include <cstdint>

#include "pm/window_object.h"

namespace quildo::pm {

// A control inside a dialog frame. It keeps its rectangle PM-style (pixels,
// bottom-left origin in the frame's client area), so that it stays put from
// the bottom edge when the frame's height changes, as PM controls do.
class Control : public WindowObject {
 public:
  Control(QWidget* widget, std::uint16_t id, HWND owner, const WindowPos& rect);

  WindowPos Pos() const override { return rect_; }
  bool SetPos(ULONG flags, int x, int y, int cx, int cy) override;
  // Places the widget for a client area of this height.
  void ApplyGeometry(int clientHeight);
  // Whether the template gives the control a tab stop: the dialog's focus
  // starts at the first such control. Tab itself reaches every control that
  // takes the focus, in template order.
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool tabStop) { tabStop_ = tabStop; }

 protected:
  // A notice to the owner: WM_CONTROL with (code << 16) | id.
  // The owner's answer to the WM_CONTROL.
  MRESULT Notify(std::uint16_t code);

 private:
  WindowPos rect_;
  bool tabStop_ = false;
};

// The height of the client area that holds control widget.
int ClientHeightOf(const QWidget* control);

}  // namespace quildo::pm
