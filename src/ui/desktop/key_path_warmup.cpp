#include "ui/desktop/key_path_warmup.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "ui/desktop/x11_connection.h"
#include "ui/desktop/x11_key_code.h"

namespace quildo::ui {

namespace {

// Drawn, not only measured, so that the glyphs' cache is made as well.
void WarmBoldFace(const QWidget& window) {
  QFont bold = window.font();
  bold.setBold(true);
  QImage image(64, 32, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setFont(bold);
  painter.drawText(0, 24, QStringLiteral("Ag"));
}

void SendKey(xcb_connection_t* connection, xcb_window_t window, std::uint8_t type, xcb_keycode_t code) {
  xcb_key_press_event_t event{};
  event.response_type = type;
  event.detail = code;
  event.time = XCB_CURRENT_TIME;
  event.root = DisplayRoot(connection);
  event.event = window;
  event.same_screen = 1;
  // No event mask: the event goes to the client that made the window, us.
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// A Shift press and release has the input method make its tables and
// types nothing.
void WarmInputMethod(const QWidget& window) {
  QNativeInterface::QX11Application* x11 = X11();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  const unsigned code = X11KeyCode(x11->display(), "Shift_L");
  if (code == 0) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  SendKey(x11->connection(), id, XCB_KEY_PRESS, static_cast<xcb_keycode_t>(code));
  SendKey(x11->connection(), id, XCB_KEY_RELEASE, static_cast<xcb_keycode_t>(code));
  xcb_flush(x11->connection());
}

// Waits for the window's first activation: the input method makes its
// tables only for a key that reaches a focused text field.
class ActivationWatch : public QObject {
 public:
  explicit ActivationWatch(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::WindowActivate) {
      window_->removeEventFilter(this);
      WarmInputMethod(*window_);
      deleteLater();
    }
    return false;
  }

 private:
  QWidget* window_;
};

}  // namespace

void WarmKeyPath(QWidget* window) {
  if (window == nullptr) return;
  QTimer::singleShot(0, window, [window] { WarmBoldFace(*window); });
  if (window->isActiveWindow()) {
    QTimer::singleShot(0, window, [window] { WarmInputMethod(*window); });
  } else {
    new ActivationWatch(window);
  }
}

}  // namespace quildo::ui
