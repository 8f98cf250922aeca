#include "pm/message_box.h"

#include <QMessageBox>
#include <string>

#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window_object.h"

namespace quildo::pm {

ULONG WinMessageBox(HWND owner, std::string_view text, std::string_view title, std::uint16_t id, ULONG style) {
  if (const MessageBoxHook& hook = CurrentMessageBoxHook()) {
    return hook(MessageBoxCall{owner, std::string(text), std::string(title), id, style});
  }
  const WindowObject* ownerWindow = FindWindow(owner);
  QMessageBox box(QMessageBox::NoIcon, QStringFromCp932(title), QStringFromCp932(text), QMessageBox::Ok,
                  ownerWindow == nullptr ? nullptr : ownerWindow->Widget());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return MBID_OK;
}

}  // namespace quildo::pm
