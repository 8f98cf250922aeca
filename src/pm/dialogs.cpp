#include "pm/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <utility>

#include "pm/dialog_frame.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/window.h"

namespace quildo::pm {

namespace {

// Makes the frame, runs WM_INITDLG and shows it unless it was dismissed.
DialogFrame* OpenDialog(HWND owner, WindowProc procedure, const DialogTemplate& dialog, MPARAM parameter, bool modal) {
  const DialogFrame* ownerFrame = FindFrame(owner);
  QWidget* ownerWidget = ownerFrame == nullptr ? nullptr : ownerFrame->Widget();
  auto* frame = new DialogFrame(ownerWidget, owner, std::move(procedure), dialog);
  if (modal) frame->setWindowModality(Qt::ApplicationModal);
  Control* first = frame->FirstTabStop();
  const HWND focus = first == nullptr ? kNullHandle : first->Handle();
  const MRESULT focusTaken = WinSendMsg(frame->Handle(), WM_INITDLG, static_cast<MPARAM>(focus), parameter);
  if (frame->Dismissed()) return frame;
  frame->show();
  if (focusTaken == 0 && first != nullptr) {
    first->Widget()->setFocus(Qt::OtherFocusReason);
    // The first field's text is selected as the dialog opens, so that what
    // the user types replaces it.
    if (auto* field = qobject_cast<QLineEdit*>(first->Widget())) field->selectAll();
  }
  if (const DialogHook& hook = CurrentDialogHook()) hook(dialog.Id, frame->Handle());
  return frame;
}

}  // namespace

HWND WinLoadDlg(HWND owner, WindowProc procedure, const DialogTemplate& dialog, MPARAM parameter) {
  DialogFrame* frame = OpenDialog(owner, std::move(procedure), dialog, parameter, false);
  if (!frame->Dismissed()) return frame->Handle();
  delete frame;
  return kNullHandle;
}

std::uint16_t WinDlgBox(HWND owner, WindowProc procedure, const DialogTemplate& dialog, MPARAM parameter) {
  // The owner may destroy the dialog with itself while it runs.
  QPointer<DialogFrame> frame = OpenDialog(owner, std::move(procedure), dialog, parameter, true);
  if (CurrentDialogHook() && !frame->Dismissed()) {
    // What the hook set going by posting may still finish it.
    QCoreApplication::processEvents();
    if (frame != nullptr && !frame->Dismissed()) frame->Dismiss(DID_ERROR);
  }
  if (frame == nullptr) return DID_ERROR;
  const std::uint16_t result = frame->RunModal();
  delete frame.data();
  return result;
}

bool WinDismissDlg(HWND dialog, std::uint16_t result) {
  DialogFrame* frame = FindFrame(dialog);
  if (frame == nullptr) return false;
  frame->Dismiss(result);
  return true;
}

MRESULT WinDefDlgProc(HWND dialog, ULONG message, MPARAM mp1, MPARAM mp2) {
  DialogFrame* frame = FindFrame(dialog);
  return frame == nullptr ? 0 : frame->DefaultProcedure(message, mp1, mp2);
}

bool WinModalRunning() { return QApplication::activeModalWidget() != nullptr; }

}  // namespace quildo::pm
