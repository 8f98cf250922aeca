#include "pm/message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window_object.h"

namespace quildo::pm {

namespace {

bool answerWithEnter = false;

// Enter reaches the box as it would from the keyboard: at the control with
// the focus, which the box passes on to its default button.
void PressEnter(QMessageBox* box) {
  // Before any child has the focus, the box itself takes the key.
  QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void Log(const char* kind, std::string_view title, std::string_view text) {
  QString line = QStringFromCp932(title) + QStringLiteral(": ") + QStringFromCp932(text);
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  std::fprintf(stderr, "%s %s\n", kind, line.toUtf8().constData());
}

// Below the owner, else above, else to its right or left, wherever the
// whole box fits on the owner's screen, so that the owner's controls stay
// in sight; where none does, it stays where Qt put it, over the owner.
void PlaceBeside(QWidget* box, const QWidget* owner) {
  const QScreen* screen = owner->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = owner->frameGeometry();
  const QSize size = box->frameGeometry().size();
  const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
  const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
  const std::array<QPoint, 4> places = {QPoint(x, frame.bottom() + 1), QPoint(x, frame.top() - size.height()),
                                        QPoint(frame.right() + 1, y), QPoint(frame.left() - size.width(), y)};
  for (const QPoint& place : places) {
    if (area.contains(QRect(place, size))) {
      box->move(place);
      return;
    }
  }
}

// Deleted when closed, or with its owner; the window that has the focus
// keeps it, so that typing there goes on.
void ShowNonModal(QWidget* owner, std::string_view text, std::string_view title) {
  auto* box =
      new QMessageBox(QMessageBox::NoIcon, QStringFromCp932(title), QStringFromCp932(text), QMessageBox::Ok, owner);
  box->setTextFormat(Qt::PlainText);  // a file name is no markup
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  box->setWindowModality(Qt::NonModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  if (answerWithEnter) Log("non-modal message box", title, text);
  box->show();  // which gives the box its size
  if (owner != nullptr) PlaceBeside(box, owner->window());
}

}  // namespace

void AnswerMessageBoxesWithEnter() { answerWithEnter = true; }

ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, std::uint16_t id, ULONG style) {
  if (const MessageBoxHook& hook = CurrentMessageBoxHook()) {
    return hook(MessageBoxCall{owner, std::string(text), std::string(title), id, style});
  }
  const WindowObject* ownerWindow = FindWindow(owner);
  if ((style & MB_NONMODAL) != 0) {
    ShowNonModal(ownerWindow == nullptr ? nullptr : ownerWindow->Widget(), text, title);
    return MBID_OK;
  }
  QMessageBox box(QMessageBox::NoIcon, QStringFromCp932(title), QStringFromCp932(text), QMessageBox::Ok,
                  ownerWindow == nullptr ? nullptr : ownerWindow->Widget());
  box.setWindowModality(Qt::ApplicationModal);
  if (answerWithEnter) {
    Log("message box", title, text);
    QTimer::singleShot(0, &box, [&box] { PressEnter(&box); });
  }
  box.exec();
  return MBID_OK;
}

}  // namespace quildo::pm
