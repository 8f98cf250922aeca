#include "pm/dialog_frame.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimerEvent>
#include <algorithm>
#include <utility>

#include "pm/controls.h"
#include "pm/desktop.h"
#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window.h"

namespace quildo::pm {

namespace {

Qt::WindowFlags FlagsOf(std::uint32_t frame) {
  // CustomizeWindowHint turns off Qt's default decorations, so the frame asks only for those its
  // template names.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if ((frame & kFrameTitleBar) != 0) flags |= Qt::WindowTitleHint;
  if ((frame & kFrameSysMenu) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((frame & kFrameMinButton) != 0) flags |= Qt::WindowMinimizeButtonHint;
  if ((frame & kFrameMaxButton) != 0) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// Turns dialog units into pixels. Flags and handle stay empty, as a Control fills in its own
// handle.
WindowPos PixelRect(const DialogUnits& units, int x, int y, int cx, int cy) {
  return {0, units.XToPixels(x), units.YToPixels(y), units.XToPixels(cx), units.YToPixels(cy), kNullHandle};
}

}  // namespace

DialogFrame::DialogFrame(QWidget* ownerWidget, HWND owner, WindowProc procedure, const DialogTemplate& t)
    : QDialog(ownerWidget),
      WindowObject(this, t.Id, owner),
      procedure_(std::move(procedure)),
      templateId_(t.Id),
      sizable_((t.Frame & kFrameSizeBorder) != 0),
      units_(DialogUnits::Of(font())) {
  setWindowFlags(FlagsOf(t.Frame));
  setWindowTitle(QStringFromCp932(t.Title));
  for (const ControlTemplate& c : t.Controls) {
    // The controls are Qt children of the frame, which deletes them; controls_ only points to
    // them, in template order.
    controls_.push_back(CreateControl(this, Handle(), c, PixelRect(units_, c.X, c.Y, c.Cx, c.Cy)));
  }
  const WindowPos frame = PixelRect(units_, t.X, t.Y, t.Cx, t.Cy);
  if (!sizable_) setFixedSize(frame.Cx, frame.Cy);
  setGeometry(QRect(QtTopLeftFromPm(frame.X, frame.Y, frame.Cy), QSize(frame.Cx, frame.Cy)));
  // Qt holds back the resize event of a hidden window until it shows, so the controls are placed
  // by hand here.
  for (Control* c : controls_) c->ApplyGeometry(height());
  lastPos_ = Pos();
  RememberFramePos(Handle(), lastPos_);
}

MRESULT DialogFrame::Receive(ULONG message, MPARAM mp1, MPARAM mp2) {
  // A procedure takes over every message: nothing falls back to DefaultProcedure after it,
  // whatever it returns.
  if (procedure_) return procedure_(Handle(), message, mp1, mp2);
  return DefaultProcedure(message, mp1, mp2);
}

MRESULT DialogFrame::DefaultProcedure(ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case WM_CHAR: {
      const std::uint16_t flags = Short1FromMp(mp1);
      // Only the press counts. SendEscape reports the release too, and acting on both would cancel
      // twice.
      const bool escDown = (flags & KC_VIRTUALKEY) != 0 && (flags & KC_KEYUP) == 0 && Short2FromMp(mp2) == VK_ESC;
      if (!escDown) return 0;
      WinSendMsg(Handle(), WM_COMMAND, DID_CANCEL, CMDSRC_ACCELERATOR);
      return 1;
    }
    case WM_COMMAND:
      Dismiss(Short1FromMp(mp1));
      return 0;
    case WM_SYSCOMMAND:
      if (Short1FromMp(mp1) == SC_CLOSE) WinSendMsg(Handle(), WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      // Closing is sent on as a command rather than dismissing directly, so a procedure that
      // handles DID_CANCEL sees this way out as well.
      WinSendMsg(Handle(), WM_COMMAND, DID_CANCEL, 0);
      return 0;
    default:
      return 0;
  }
}

void DialogFrame::SetText(std::string_view cp932) { setWindowTitle(QStringFromCp932(cp932)); }

std::string DialogFrame::QueryText() const { return Cp932FromQStringDropping(windowTitle()); }

// The rectangle of the window without what the window manager puts round it,
// which is not known before the window shows: a position saved from here and
// set again lands exactly where it was.
WindowPos DialogFrame::Pos() const {
  const QRect g = geometry();
  const QPoint corner = PmBottomLeftFromQt(g.topLeft(), g.height());
  return {0, corner.x(), corner.y(), g.width(), g.height(), Handle()};
}

bool DialogFrame::SetPos(ULONG flags, int x, int y, int cx, int cy) {
  if ((flags & (SWP_MOVE | SWP_SIZE)) == 0) return true;
  const WindowPos now = Pos();
  const bool sizing = (flags & SWP_SIZE) != 0;
  const bool moving = (flags & SWP_MOVE) != 0;
  const QSize size = sizing ? QSize(std::max(cx, 0), std::max(cy, 0)) : QSize(now.Cx, now.Cy);
  // Setting the geometry can raise a move and a resize event. Holding their notices back leaves
  // one, sent below when everything is in place.
  suppressNotify_ = true;
  // A fixed size is both minimum and maximum, so setGeometry alone could not change it.
  if (sizing && !sizable_) setFixedSize(size);
  // The bottom-left corner is the anchor: on a desktop 1080 high, growing from 300 to 400 at Y 100
  // keeps the bottom edge and moves the Qt top from 680 to 580.
  setGeometry(QRect(QtTopLeftFromPm(moving ? x : now.X, moving ? y : now.Y, size.height()), size));
  for (Control* c : controls_) c->ApplyGeometry(height());
  suppressNotify_ = false;
  NotifyPosChanged();
  return true;
}

Control* DialogFrame::FirstTabStop() const {
  for (Control* c : controls_) {
    if (c->TabStop() && c->Widget()->isEnabled()) return c;
  }
  return nullptr;
}

// The result is stored before the loop is told to exit, since RunModal returns result_ afterwards.
// The frame is hidden, not destroyed.
void DialogFrame::Dismiss(std::uint16_t result) {
  dismissed_ = true;
  result_ = result;
  hide();
  if (modalLoop_ != nullptr) modalLoop_->exit(result);
}

std::uint16_t DialogFrame::RunModal() {
  // A dialog dismissed before its run must not enter the loop, as the Dismiss that would have
  // ended it has already happened.
  if (dismissed_) return result_;
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  return result_;
}

bool DialogFrame::StartTimer(std::uint16_t id, std::uint32_t milliseconds) {
  // An id has at most one Qt timer, so starting it again replaces the old one; if the new one
  // fails, none is left.
  StopTimer(id);
  // Qt takes an int, and a longer interval would turn negative without this cap.
  const int qtId = startTimer(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
  if (qtId == 0) return false;
  timers_[id] = qtId;
  return true;
}

bool DialogFrame::StopTimer(std::uint16_t id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  killTimer(it->second);
  timers_.erase(it);
  return true;
}

void DialogFrame::AttachMenuBar(QMenuBar* bar) {
  menuBar_ = bar;
  const int barHeight = bar->sizeHint().height();
  bar->setGeometry(0, 0, width(), barHeight);
  bar->show();
  // The menu takes no room from the controls: the frame grows instead, and
  // the growth is no move or resize that the procedure hears of.
  suppressNotify_ = true;
  // The Qt top stays and the bottom edge moves down. With a bar 25 high, a frame of height 300 at
  // Y 100 becomes 325 high at Y 75, and the controls move down 25 pixels, clear of the bar.
  if (sizable_) {
    resize(width(), height() + barHeight);
  } else {
    setFixedSize(width(), height() + barHeight);
  }
  for (Control* c : controls_) c->ApplyGeometry(height());
  suppressNotify_ = false;
  // Taking the grown rectangle as the last known one keeps a later notice from reporting the
  // growth.
  lastPos_ = Pos();
  RememberFramePos(Handle(), lastPos_);
}

bool DialogFrame::SendEscape(QKeyEvent* event, bool up) {
  if (event->key() != Qt::Key_Escape) return false;
  const std::uint16_t flags = KC_VIRTUALKEY | (up ? KC_KEYUP : 0);
  WinSendMsg(Handle(), WM_CHAR, flags, MpFrom2Short(0, VK_ESC));
  return true;
}

void DialogFrame::keyPressEvent(QKeyEvent* event) {
  if (SendEscape(event, false)) return;
  // A field has no use for Down; the procedure may give it one.
  if (event->key() == Qt::Key_Down && WinSendMsg(Handle(), WM_CHAR, KC_VIRTUALKEY, MpFrom2Short(0, VK_DOWN)) != 0) {
    return;
  }
  QDialog::keyPressEvent(event);
}

void DialogFrame::keyReleaseEvent(QKeyEvent* event) {
  if (!SendEscape(event, true)) QDialog::keyReleaseEvent(event);
}

void DialogFrame::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window, so the procedure can refuse.
  event->ignore();
  WinSendMsg(Handle(), WM_CLOSE, 0, 0);
}

void DialogFrame::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (menuBar_ != nullptr) menuBar_->setGeometry(0, 0, width(), menuBar_->height());
  for (Control* c : controls_) c->ApplyGeometry(height());
  NotifyPosChanged();
}

void DialogFrame::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  NotifyPosChanged();
}

void DialogFrame::timerEvent(QTimerEvent* event) {
  for (const auto& [id, qtId] : timers_) {
    if (qtId == event->timerId()) {
      WinSendMsg(Handle(), WM_TIMER, id, 0);
      // The procedure may start or stop timers while handling WM_TIMER, which changes timers_, so
      // the loop must not go on after the send.
      return;
    }
  }
  QDialog::timerEvent(event);
}

// Tells the procedure of a move or resize, after the controls have been
// placed for it: mp1 addresses the new and the old rectangle.
void DialogFrame::NotifyPosChanged() {
  if (suppressNotify_) return;
  WindowPos now = Pos();
  ULONG flags = 0;
  if (now.Cx != lastPos_.Cx || now.Cy != lastPos_.Cy) flags |= SWP_SIZE;
  if (now.X != lastPos_.X || now.Y != lastPos_.Y) flags |= SWP_MOVE;
  if (flags == 0) return;
  now.Flags = flags;
  WindowPos records[2] = {now, lastPos_};
  // Updated before the send, so that a SetPos made by the procedure is compared with the new
  // rectangle. The records live on this stack and are valid only during the call.
  lastPos_ = now;
  RememberFramePos(Handle(), now);
  WinSendMsg(Handle(), WM_WINDOWPOSCHANGED, reinterpret_cast<MPARAM>(records), 0);
}

// The cast also gives null for a handle that belongs to a control.
DialogFrame* FindFrame(HWND handle) { return dynamic_cast<DialogFrame*>(FindWindow(handle)); }

}  // namespace quildo::pm
