#include "pm/window.h"

#include <QLabel>
#include <QWidget>

#include "pm/dialog_frame.h"
#include "pm/qt_text.h"
#include "pm/window_object.h"

namespace quildo::pm {

MRESULT WinSendMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  WindowObject* target = FindWindow(window);
  return target == nullptr ? 0 : target->Receive(message, mp1, mp2);
}

// Should two controls share an id, the first in the frame's order wins.
HWND WinWindowFromID(HWND frame, std::uint16_t id) {
  const DialogFrame* dialog = FindFrame(frame);
  if (dialog == nullptr) return kNullHandle;
  for (const Control* c : dialog->Controls()) {
    if (c->Id() == id) return c->Handle();
  }
  return kNullHandle;
}

bool WinSetWindowText(HWND window, std::string_view cp932) {
  WindowObject* target = FindWindow(window);
  if (target == nullptr) return false;
  target->SetText(cp932);
  return true;
}

std::string WinQueryWindowText(HWND window) {
  const WindowObject* target = FindWindow(window);
  return target == nullptr ? std::string() : target->QueryText();
}

bool WinSetDlgItemText(HWND frame, std::uint16_t id, std::string_view cp932) {
  return WinSetWindowText(WinWindowFromID(frame, id), cp932);
}

bool WinSetDlgItemTextNaming(HWND frame, std::uint16_t id, std::string_view cp932, char32_t character) {
  WindowObject* control = FindWindow(WinWindowFromID(frame, id));
  auto* label = control == nullptr ? nullptr : qobject_cast<QLabel*>(control->Widget());
  if (label == nullptr) return false;
  label->setText(QStringFromCp932(cp932).replace(QStringLiteral("%1"), QString::fromUcs4(&character, 1)));
  return true;
}

std::string WinQueryDlgItemText(HWND frame, std::uint16_t id, std::size_t bufferSize) {
  // Without this test bufferSize - 1 would wrap to the largest size_t and the text would come back
  // uncut.
  if (bufferSize == 0) return {};
  std::string text = WinQueryWindowText(WinWindowFromID(frame, id));
  if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
  return text;
}

MRESULT WinSendDlgItemMsg(HWND frame, std::uint16_t id, ULONG message, MPARAM mp1, MPARAM mp2) {
  return WinSendMsg(WinWindowFromID(frame, id), message, mp1, mp2);
}

bool WinQueryWindowPos(HWND window, WindowPos* pos) {
  if (pos == nullptr) return false;
  // FindWindow's pointer may be used on the main thread only, so other threads get a copy of the
  // remembered position. On failure *pos stays untouched.
  if (!OnMainThread()) {
    const auto remembered = RememberedFramePos(window);
    if (remembered) *pos = *remembered;
    return remembered.has_value();
  }
  const WindowObject* target = FindWindow(window);
  if (target == nullptr) return false;
  *pos = target->Pos();
  return true;
}

bool WinSetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, ULONG flags) {
  WindowObject* target = FindWindow(window);
  return target != nullptr && target->SetPos(flags, x, y, cx, cy);
}

bool WinSetFocus(HWND window) {
  const WindowObject* target = FindWindow(window);
  if (target == nullptr) return false;
  target->Widget()->setFocus(Qt::OtherFocusReason);
  return true;
}

bool WinInvalidateRect(HWND window, bool includeChildren) {
  const WindowObject* target = FindWindow(window);
  if (target == nullptr) return false;
  target->Widget()->update();
  if (includeChildren) {
    // findChildren descends the whole widget tree, so nested widgets are updated too; update()
    // only queues the repaint.
    for (QWidget* child : target->Widget()->findChildren<QWidget*>()) child->update();
  }
  return true;
}

std::uint16_t WinStartTimer(HWND frame, std::uint16_t id, std::uint32_t milliseconds) {
  DialogFrame* dialog = FindFrame(frame);
  return dialog != nullptr && dialog->StartTimer(id, milliseconds) ? id : 0;
}

bool WinStopTimer(HWND frame, std::uint16_t id) {
  DialogFrame* dialog = FindFrame(frame);
  return dialog != nullptr && dialog->StopTimer(id);
}

bool WinDestroyWindow(HWND window) {
  // FindFrame limits this to frames.
  DialogFrame* frame = FindFrame(window);
  if (frame == nullptr) return false;
  delete frame;
  return true;
}

}  // namespace quildo::pm
