// What the window keeps for the next start: its place, size and search
// mode, the words the user settled on (Back, Forward and their list), and
// the favourites with their export as TSV.
//
// A word is settled when it is looked up on request (Enter, the button, a
// word handed over or taken from the clipboard), when its details are
// opened, or, while typing looks up, when the field has rested for a
// moment: the words typed on the way to it are not worth keeping.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/remembered_file.h"
#include "os/cp932.h"
#include "os/environment.h"
#include "pm/dialogs.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "ui/main_window.h"

namespace quildo::ui {

namespace {

using resources::TextId;

std::string Filled(TextId id, std::string_view first, std::string_view second = {}) {
  std::string text(resources::GetText(id));
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, first);
  if (const std::size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, second);
  return text;
}

// The line of a list text ("\r\n" between lines) that holds offset.
std::size_t LineAt(std::string_view text, std::size_t offset) {
  std::size_t line = 0;
  for (std::size_t at = 0; at < offset && at < text.size(); ++at) line += text[at] == '\n' ? 1 : 0;
  return line;
}

void ReportNotSaved(const std::string& path, int error) {
  if (error != 0) std::fprintf(stderr, "quildo: %s: not saved (%s)\n", path.c_str(), std::strerror(error));
}

}  // namespace

bool MainWindow::OnRememberedCommand(std::uint16_t id) {
  switch (id) {
    case kBackCommand:
      SettleSearch();
      ShowFromHistory(remembered_.History.Back());
      return true;
    case kForwardCommand:
      ShowFromHistory(remembered_.History.Forward());
      return true;
    case kHistoryCommand:
      RunListDialog(kHistoryDialogId, kHistoryListId);
      return true;
    case kFavouriteCommand:
      ToggleFavourite();
      return true;
    case kFavouritesCommand:
      RunListDialog(kFavouritesDialogId, kFavouritesListId);
      return true;
    case kExportFavouritesCommand:
      ExportFavourites(frame_);
      return true;
    default:
      return false;
  }
}

void MainWindow::SettleSearch() {
  pm::WinStopTimer(frame_, kHistoryPauseTimerId);
  const Text word = SearchFieldText();
  if (word.empty()) return;
  remembered_.History.Record(word.view());
  ReportNotSaved(remembered_.HistoryPath, app::SaveHistory(remembered_));
}

void MainWindow::SettleAfterPause() { pm::WinStartTimer(frame_, kHistoryPauseTimerId, kHistoryPauseMs); }

void MainWindow::ShowFromHistory(const std::optional<std::string>& word) {
  if (word) SearchFor(*word);
}

void MainWindow::SaveWindowPlace() {
  pm::WindowPos pos;
  if (!pm::WinQueryWindowPos(frame_, &pos)) return;
  app::WindowState& state = remembered_.Window;
  state.Remembered = {static_cast<std::int16_t>(pos.X), static_cast<std::int16_t>(pos.Y),
                      static_cast<std::int16_t>(pos.Cx), static_cast<std::int16_t>(pos.Cy), settings_.RunMode};
  state.FileValues = app::FilePlaceOf(settings_);
  state.Known = true;
  ReportNotSaved(remembered_.WindowPath, app::SaveWindowState(remembered_));
}

void MainWindow::ToggleFavourite() {
  const std::optional<ResultEntry> entry = ChosenEntry();
  if (!entry) {
    ShowMessage(TextId::NoFavouriteText, TextId::FavouritesTitle);
    return;
  }
  const bool marked = remembered_.Marked.Toggle(entry->Word.view(), entry->Translation.view());
  SetNotice(Filled(marked ? TextId::FavouriteAddedNotice : TextId::FavouriteRemovedNotice, entry->Word.view()));
  if (const int error = app::SaveFavourites(remembered_); error != 0) {
    const std::string text = std::string(resources::GetText(TextId::FavouritesNotSavedText)) + "\r\n" +
                             remembered_.FavouritesPath + ": " + std::strerror(error);
    pm::WinMessageBox(frame_, text, resources::GetText(TextId::FavouritesTitle), 1, pm::MB_OK);
  }
}

std::vector<std::string> MainWindow::ListedWords(std::uint16_t listId) const {
  if (listId == kHistoryListId) return remembered_.History.Words();
  std::vector<std::string> words;
  for (const app::Favourite& entry : remembered_.Marked.Entries()) words.push_back(entry.Word);
  return words;
}

// The list is a read-only text of one word a line; the line under the
// cursor is the one Enter looks up, closing the list.
void MainWindow::RunListDialog(std::uint16_t dialogId, std::uint16_t listId) {
  const std::vector<std::string> words = ListedWords(listId);
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : "\r\n") + word;
  std::optional<std::string> chosen;
  RunDialog(dialogId, [&](pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) -> pm::MRESULT {
    if (message == pm::WM_INITDLG) {
      OpenOverThisWindow(dialog);
      pm::WinSetDlgItemText(dialog, listId, text);
      pm::WinSetFocus(pm::WinWindowFromID(dialog, listId));
      return 0;
    }
    if (message == pm::WM_WINDOWPOSCHANGED) GrowText(dialog, listId, mp1);
    if (message == pm::WM_CONTROL && mp1 == pm::MpFrom2Short(listId, pm::MLN_OPEN)) {
      const auto offset = pm::WinSendDlgItemMsg(dialog, listId, pm::MLM_QUERYSEL, pm::MLFQS_CURSORSEL, 0);
      const std::size_t line = LineAt(text, static_cast<std::size_t>(std::max<pm::MRESULT>(offset, 0)));
      if (line < words.size()) chosen = words[line];
      pm::WinDismissDlg(dialog, 1);
      return 1;
    }
    if (message == pm::WM_COMMAND && pm::Short1FromMp(mp1) == kExportButtonId) {
      ExportFavourites(dialog);
      return 0;
    }
    return pm::WinDefDlgProc(dialog, message, mp1, mp2);
  });
  if (chosen) SearchFor(*chosen);
}

// The file is named in a field, in the home folder at first; it gets the
// favourites as the state folder keeps them, which `quildo-tool import`
// reads back.
void MainWindow::ExportFavourites(pm::HWND owner) {
  const std::string home = os::HomeFolder();
  const std::string suggested =
      (home.empty() ? std::string() : home + "/") + std::string(resources::GetText(TextId::ExportDefaultName));
  const std::optional<std::string> shown = os::Cp932FromUtf8(suggested);
  RunDialog(kExportDialogId, [&](pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) -> pm::MRESULT {
    if (message == pm::WM_INITDLG) {
      pm::WinSendDlgItemMsg(dialog, kExportPathId, pm::EM_SETTEXTLIMIT, kSearchFieldLimit, 0);
      pm::WinSetDlgItemText(dialog, kExportPathId, shown.value_or(std::string()));
      return 0;
    }
    if (message != pm::WM_COMMAND) return pm::WinDefDlgProc(dialog, message, mp1, mp2);
    if (pm::Short1FromMp(mp1) == pm::DID_OK) {
      const std::string typed = pm::WinQueryDlgItemText(dialog, kExportPathId, kFieldBufferBytes);
      pm::WinDismissDlg(dialog, 1);
      WriteExport(owner, os::Utf8FromCp932(typed).value_or(std::string()));
    } else if (pm::Short1FromMp(mp1) == pm::DID_CANCEL) {
      pm::WinDismissDlg(dialog, 0);
    }
    return 0;
  });
}

void MainWindow::WriteExport(pm::HWND owner, const std::string& path) {
  if (path.empty()) return;
  const std::vector<app::Favourite>& entries = remembered_.Marked.Entries();
  const int error = app::WriteRememberedFile(path, app::FormatFavourites(entries));
  const std::optional<std::string> name = os::Cp932FromUtf8(path);
  const std::string text =
      error == 0 ? Filled(TextId::ExportedText, std::to_string(entries.size()), name.value_or(std::string()))
                 : std::string(resources::GetText(TextId::ExportFailedText)) + "\r\n" + name.value_or(std::string()) +
                       ": " + std::strerror(error);
  std::fprintf(stderr, "quildo: %s\n", os::Utf8FromCp932(text).value_or(path).c_str());
  pm::WinMessageBox(owner, text, resources::GetText(TextId::FavouritesTitle), 1, pm::MB_OK);
}

}  // namespace quildo::ui
