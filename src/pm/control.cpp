#include "pm/control.h"

#include <QWidget>
#include <algorithm>

#include "pm/messages.h"
#include "pm/window.h"

namespace quildo::pm {

Control::Control(QWidget* widget, std::uint16_t id, HWND owner, const WindowPos& rect)
    : WindowObject(widget, id, owner), rect_(rect) {
  rect_.Window = Handle();
}

bool Control::SetPos(ULONG flags, int x, int y, int cx, int cy) {
  if ((flags & SWP_MOVE) != 0) {
    rect_.X = x;
    rect_.Y = y;
  }
  if ((flags & SWP_SIZE) != 0) {
    rect_.Cx = cx;
    rect_.Cy = cy;
  }
  rect_.Flags = flags;
  ApplyGeometry(ClientHeightOf(Widget()));
  return true;
}

void Control::ApplyGeometry(int clientHeight) {
  // Qt takes no negative sizes; a control shrunk below nothing is not shown.
  const int cx = std::max(rect_.Cx, 0);
  const int cy = std::max(rect_.Cy, 0);
  // In a client area 200 high, a control with Y 10 and Cy 20 gets the Qt top 200 - 10 - 20 = 170.
  Widget()->setGeometry(rect_.X, clientHeight - rect_.Y - rect_.Cy, cx, cy);
}

MRESULT Control::Notify(std::uint16_t code) {
  return WinSendMsg(Owner(), WM_CONTROL, MpFrom2Short(Id(), code), static_cast<MPARAM>(Handle()));
}

// A widget without a parent has no client area and counts as height 0.
int ClientHeightOf(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  return parent == nullptr ? 0 : parent->height();
}

}  // namespace quildo::pm
