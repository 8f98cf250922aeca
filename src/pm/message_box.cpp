/*
 * Shows a one-button box and blocks until it is dismissed, unless a hook answers in its place.
 * Hook and owner are looked up afresh on each call. With automatic answering on, the box is logged
 * and an Enter press is queued before the modal loop starts.
 */
#include "pm/message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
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

void Log(std::string_view title, std::string_view text) {
  QString line = QStringFromCp932(title) + QStringLiteral(": ") + QStringFromCp932(text);
  // Joins CR LF line ends with a space to keep the log entry on one line.
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  std::fprintf(stderr, "message box %s\n", line.toUtf8().constData());
}

}  // namespace

void AnswerMessageBoxesWithEnter() { answerWithEnter = true; }

ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, std::uint16_t id, ULONG style) {
  if (const MessageBoxHook& hook = CurrentMessageBoxHook()) {
    // The views are copied into strings, so the hook's record owns its text.
    return hook(MessageBoxCall{owner, std::string(text), std::string(title), id, style});
  }
  const WindowObject* ownerWindow = FindWindow(owner);
  QMessageBox box(QMessageBox::NoIcon, QStringFromCp932(title), QStringFromCp932(text), QMessageBox::Ok,
                  ownerWindow == nullptr ? nullptr : ownerWindow->Widget());
  box.setWindowModality(Qt::ApplicationModal);
  if (answerWithEnter) {
    Log(title, text);
    // Must be queued before exec, which blocks; the zero timer then fires inside the box's own
    // event loop. With the box as context, it cannot fire after the box is gone.
    QTimer::singleShot(0, &box, [&box] { PressEnter(&box); });
  }
  box.exec();
  return MBID_OK;
}

}  // namespace quildo::pm
