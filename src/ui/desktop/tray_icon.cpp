#include "ui/desktop/tray_icon.h"

#include <QAction>
#include <QWidget>

#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "ui/desktop/popup_controller.h"
#include "ui/desktop/program_icon.h"
#include "ui/ui_resources.h"

namespace quildo::ui {

namespace {

QString ResourceText(resources::TextId id) { return pm::QStringFromCp932(resources::GetText(id)); }

}  // namespace

TrayIcon::TrayIcon(pm::HWND frame, PopupController& popup, std::function<void(bool)> scanningChanged) : frame_(frame) {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  menu_ = std::make_unique<QMenu>();
  QAction* scan = menu_->addAction(ResourceText(resources::TextId::TrayScanLabel));
  scan->setCheckable(true);
  scan->setChecked(popup.Scanning());
  QObject::connect(scan, &QAction::toggled, menu_.get(), [&popup, scanningChanged](bool on) {
    popup.SetScanning(on);
    scanningChanged(on);
  });
  QObject::connect(menu_->addAction(ResourceText(resources::TextId::TrayShowLabel)), &QAction::triggered, menu_.get(),
                   [this] { ToggleWindow(); });
  menu_->addSeparator();
  // The window's own close path, so that it ends as Ctrl+Q ends it.
  QObject::connect(menu_->addAction(ResourceText(resources::TextId::TrayQuitLabel)), &QAction::triggered, menu_.get(),
                   [frame] { pm::WinSendMsg(frame, pm::WM_SYSCOMMAND, pm::SC_CLOSE, pm::CMDSRC_MENU); });
  icon_ = std::make_unique<QSystemTrayIcon>(ProgramIcon());
  icon_->setToolTip(ResourceText(resources::TextId::TrayTip));
  icon_->setContextMenu(menu_.get());
  QObject::connect(icon_.get(), &QSystemTrayIcon::activated, menu_.get(),
                   [this](QSystemTrayIcon::ActivationReason why) {
                     if (why == QSystemTrayIcon::Trigger) ToggleWindow();
                   });
  icon_->show();
}

TrayIcon::~TrayIcon() {
  icon_.reset();
  menu_.reset();
}

void TrayIcon::ToggleWindow() {
  const pm::WindowObject* window = pm::FindWindow(frame_);
  if (window == nullptr) return;
  QWidget* widget = window->Widget();
  if (widget->isVisible() && !widget->isMinimized()) {
    widget->hide();
    return;
  }
  widget->showNormal();
  widget->raise();
  widget->activateWindow();
}

}  // namespace quildo::ui
