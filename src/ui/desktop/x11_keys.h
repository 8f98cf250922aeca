#pragma once

#include <QAbstractNativeEventFilter>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Keys taken from the whole X display, so that they reach the program
// whichever window has the focus. Nothing of it works off X11 (Wayland lets
// no program grab keys): there every grab fails.
namespace quildo::ui {

class X11Keys : public QAbstractNativeEventFilter {
 public:
  X11Keys();
  ~X11Keys() override;
  X11Keys(const X11Keys&) = delete;
  X11Keys& operator=(const X11Keys&) = delete;

  // Whether the program runs on an X server at all.
  static bool Available();

  // Grabs key (as Qt writes one, "Ctrl+Alt+Q") and calls pressed as it goes
  // down; a handle for Release, or nothing when the key cannot be read or
  // another program holds it.
  std::optional<int> Grab(const QString& key, std::function<void()> pressed);
  void Release(int handle);

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  struct Grabbed {
    int Handle;
    unsigned KeyCode;
    unsigned Modifiers;
    std::function<void()> Pressed;
  };
  std::vector<Grabbed> grabbed_;
  int nextHandle_ = 1;
};

}  // namespace quildo::ui
