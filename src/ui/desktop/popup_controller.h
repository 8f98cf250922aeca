#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/preferences.h"
#include "search/lex_slots.h"
#include "ui/desktop/popup_lookup.h"
#include "ui/desktop/popup_window.h"
#include "ui/desktop/x11_keys.h"

namespace quildo::ui {

// What opens the popup and what it shows: a word handed over (the command
// line, the session bus), the popup key for the primary selection, and,
// while scanning is on, every new primary selection made in another
// program. Main thread only.
class PopupController {
 public:
  struct Sources {
    std::function<std::uint8_t()> DispItems;  // entries a look-up lists
    std::function<bool()> Folding;            // whether look-ups fold now
  };
  PopupController(const search::LexSlots& slots, const app::Preferences& preferences, Sources sources);
  ~PopupController();
  PopupController(const PopupController&) = delete;
  PopupController& operator=(const PopupController&) = delete;

  // The popup for text's first line, near the pointer.
  void ShowFor(const QString& text);
  void ShowForUtf8(const std::string& text) { ShowFor(QString::fromStdString(text)); }
  void ShowForSelection();
  void SetScanning(bool on) { scanning_ = on; }
  bool Scanning() const { return scanning_; }

 private:
  void GrabPopupKey(const std::string& key);
  void OnSelectionChanged();
  void OnShown(const QString& text);
  void OnClosed();

  Sources sources_;
  PopupLookup lookup_;
  X11Keys keys_;
  PopupWindow window_;
  // Esc is taken from the display only while the popup shows, since the
  // popup never has the focus it would come by.
  std::optional<int> escape_;
  bool scanning_ = false;
  // A selection being made changes it with every move of the pointer: the
  // popup waits until it has stood still this long.
  QTimer scanDelay_;
  QMetaObject::Connection selectionWatch_;
};

}  // namespace quildo::ui
