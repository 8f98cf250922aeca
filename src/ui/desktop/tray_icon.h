#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "pm/types.h"

namespace quildo::ui {

class PopupController;

// The icon in the desktop's tray, where it has one: its menu switches
// scanning of the selection, shows or hides the main window, and quits as
// the window's own menu does. Without a tray nothing is made.
class TrayIcon {
 public:
  // scanningChanged keeps the switch for the next start.
  TrayIcon(pm::HWND frame, PopupController& popup, std::function<void(bool)> scanningChanged);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

 private:
  void ToggleWindow();

  pm::HWND frame_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace quildo::ui
