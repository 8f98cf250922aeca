#include "ui/desktop/popup_window.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <QMouseEvent>

namespace quildo::ui {

namespace {

// Below and right of the pointer, so that the word stays in sight.
constexpr int kPointerOffset = 12;
constexpr int kMargin = 6;
constexpr int kMaxWidth = 480;
constexpr int kPointerWatchMilliseconds = 50;

}  // namespace

PopupWindow::PopupWindow(std::function<void()> closed)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      label_(new QLabel(this)),
      closed_(std::move(closed)) {
  setWindowTitle(QString::fromLatin1(kPopupTitle));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  label_->setTextFormat(Qt::PlainText);
  label_->setWordWrap(true);
  label_->setMaximumWidth(kMaxWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(label_);
  setStyleSheet(QStringLiteral("QWidget { background: #ffffe8; color: black; } QLabel { border: none; }"));
  pointerWatch_.setInterval(kPointerWatchMilliseconds);
  QObject::connect(&pointerWatch_, &QTimer::timeout, this, [this] { WatchPointer(); });
}

void PopupWindow::ShowNearPointer(const QString& text) {
  label_->setText(text);
  adjustSize();
  const QPoint pointer = QCursor::pos();
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  QRect place(pointer + QPoint(kPointerOffset, kPointerOffset), size());
  if (screen != nullptr) {
    const QRect room = screen->availableGeometry();
    if (place.right() > room.right()) place.moveRight(room.right());
    if (place.bottom() > room.bottom()) place.moveBottom(pointer.y() - kPointerOffset);
    if (place.left() < room.left()) place.moveLeft(room.left());
    if (place.top() < room.top()) place.moveTop(room.top());
  }
  move(place.topLeft());
  entered_ = false;
  show();
  raise();
  grabMouse();
  pointerWatch_.start();
}

void PopupWindow::Close() {
  pointerWatch_.stop();
  if (!isVisible()) return;
  releaseMouse();
  hide();
  closed_();
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (!rect().contains(event->position().toPoint())) Close();
}

void PopupWindow::WatchPointer() {
  const bool inside = geometry().contains(QCursor::pos());
  if (inside) entered_ = true;
  if (entered_ && !inside) Close();
}

}  // namespace quildo::ui
