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
// closed tells its owner, which closes it on Esc too. While it shows it
// holds the pointer (not the keyboard), as a menu does, so that a click
// elsewhere comes to it and closes it instead of reaching another window.
class PopupWindow : public QWidget {
 public:
  explicit PopupWindow(std::function<void()> closed);

  // Shows text (plain, lines by LF) near the pointer, over every window.
  void ShowNearPointer(const QString& text);
  void Close();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void WatchPointer();

  QLabel* label_;
  std::function<void()> closed_;
  // Where the pointer is, looked at while the popup shows: with the pointer
  // held, the toolkit tells of no crossing of the popup's edge.
  QTimer pointerWatch_;
  bool entered_ = false;
};

}  // namespace quildo::ui
