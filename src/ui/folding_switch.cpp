// The search settings' switches of our own, folding and regular
// expressions: kept in the preferences file for the next start, and handed
// to the look-up worker at once.

#include <cstring>
#include <string>

#include "pm/message_box.h"
#include "pm/messages.h"
#include "ui/main_window.h"

namespace quildo::ui {

void MainWindow::SavePreferences() {
  if (preferences_.Path.empty()) return;
  if (const int error = app::WritePreferences(preferences_.Path, preferences_.Values); error != 0) {
    const std::string text = std::string(resources::GetText(resources::TextId::PreferencesNotSavedText)) + "\r\n" +
                             preferences_.Path + ": " + std::strerror(error);
    pm::WinMessageBox(frame_, text, resources::GetText(resources::TextId::PreferencesNotSavedTitle), 1, pm::MB_OK);
  }
}

void MainWindow::ChangeFolding(bool on) {
  if (on == preferences_.Values.Fold) return;
  preferences_.Values.Fold = on;
  SavePreferences();
  workers_->SetFolding(on);
  // What the field holds is answered again under the new rule.
  workers_->StartLookup();
}

void MainWindow::ChangeRegex(bool on) {
  if (on == preferences_.Values.Regex) return;
  preferences_.Values.Regex = on;
  SavePreferences();
  workers_->SetRegex(on);
  workers_->StartLookup();
}

}  // namespace quildo::ui
