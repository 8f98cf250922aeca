#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace quildo::ui {

// The window's title, by which the desktop (and a test) can find it.
inline constexpr const char* kPopupTitle = "QUILDO popup";

// A small frameless window beside the pointer that shows a text and never
// takes the keyboard focus: the user goes on typing in the program being
// read. It closes when the pointer leaves it, or on a click elsewhere;
// closed tells its owner, which closes it on Esc too.
class PopupWindow : public QWidget {
 public:
  explicit PopupWindow(std::function<void()> closed);

  // Shows text (plain, lines by LF) near the pointer, over every window.
  void ShowNearPointer(const QString& text);
  void Close();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void WatchClicks();

  QLabel* label_;
  std::function<void()> closed_;
  // Clicks elsewhere reach other programs, not this one: the pointer's
  // buttons are looked at while it is outside.
  QTimer clickWatch_;
  bool entered_ = false;
};

}  // namespace quildo::ui
