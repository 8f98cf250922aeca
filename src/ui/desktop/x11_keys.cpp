#include "ui/desktop/x11_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <cstdlib>

#include "ui/desktop/x11_connection.h"
#include "ui/desktop/x11_key_code.h"

namespace quildo::ui {

namespace {

// The lock keys' modifiers: a grab is made for each of their combinations,
// so that the key works with Num Lock or Caps Lock on.
constexpr unsigned kLockModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr unsigned kCountedModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr std::uint8_t kEventTypeMask = 0x7f;

unsigned X11Modifiers(Qt::KeyboardModifiers modifiers) {
  unsigned mask = 0;
  if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
  if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
  if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
  if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
  return mask;
}

// The key's code on this display's keyboard; 0 when it has none.
unsigned KeyCodeOf(void* display, Qt::Key key) {
  // X names Esc in full; Qt's other names of keys are X's.
  if (key == Qt::Key_Escape) return X11KeyCode(display, "Escape");
  return X11KeyCode(display, QKeySequence(key).toString(QKeySequence::PortableText).toLatin1().constData());
}

bool GrabEach(xcb_connection_t* connection, unsigned keyCode, unsigned modifiers) {
  bool all = true;
  for (const unsigned lock : kLockModifiers) {
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(connection, 1, DisplayRoot(connection), static_cast<std::uint16_t>(modifiers | lock),
                             static_cast<xcb_keycode_t>(keyCode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
      std::free(error);
      all = false;
    }
  }
  return all;
}

void UngrabEach(xcb_connection_t* connection, unsigned keyCode, unsigned modifiers) {
  for (const unsigned lock : kLockModifiers) {
    xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(keyCode), DisplayRoot(connection),
                   static_cast<std::uint16_t>(modifiers | lock));
  }
  xcb_flush(connection);
}

}  // namespace

X11Keys::X11Keys() {
  if (Available()) QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Keys::~X11Keys() {
  while (!grabbed_.empty()) Release(grabbed_.back().Handle);
  if (Available()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Keys::Available() { return X11() != nullptr && X11()->connection() != nullptr; }

std::optional<int> X11Keys::Grab(const QString& key, std::function<void()> pressed) {
  if (!Available()) return std::nullopt;
  const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
  if (sequence.count() != 1) return std::nullopt;
  const QKeyCombination combination = sequence[0];
  const unsigned keyCode = KeyCodeOf(X11()->display(), combination.key());
  if (keyCode == 0) return std::nullopt;
  const unsigned modifiers = X11Modifiers(combination.keyboardModifiers());
  xcb_connection_t* connection = X11()->connection();
  if (!GrabEach(connection, keyCode, modifiers)) {
    UngrabEach(connection, keyCode, modifiers);
    return std::nullopt;
  }
  grabbed_.push_back({nextHandle_, keyCode, modifiers, std::move(pressed)});
  return nextHandle_++;
}

void X11Keys::Release(int handle) {
  for (auto it = grabbed_.begin(); it != grabbed_.end(); ++it) {
    if (it->Handle != handle) continue;
    if (Available()) UngrabEach(X11()->connection(), it->KeyCode, it->Modifiers);
    grabbed_.erase(it);
    return;
  }
}

bool X11Keys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & kEventTypeMask) != XCB_KEY_PRESS) return false;
  const auto* press = static_cast<const xcb_key_press_event_t*>(message);
  for (const Grabbed& key : grabbed_) {
    if (press->detail != key.KeyCode || (press->state & kCountedModifiers) != key.Modifiers) continue;
    // Called later, from the loop: the handler may grab or release keys.
    QMetaObject::invokeMethod(QCoreApplication::instance(), key.Pressed, Qt::QueuedConnection);
    return true;
  }
  return false;
}

}  // namespace quildo::ui
