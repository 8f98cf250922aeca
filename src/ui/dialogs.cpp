// The main window's dialogs: the translation search and its result, the
// search settings, the details and the about box.

#include <algorithm>
#include <string>
#include <string_view>

#include "pm/dialogs.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "search/search_text.h"
#include "ui/layout.h"
#include "ui/main_window.h"
#include "ui/result_display.h"

namespace quildo::ui {

namespace {

constexpr std::string_view kCountPlace = "%1";

Rect RectOf(pm::HWND window) {
  pm::WindowPos pos;
  return pm::WinQueryWindowPos(window, &pos) ? Rect{pos.X, pos.Y, pos.Cx, pos.Cy} : Rect{};
}

std::string NotShownLine(std::size_t notShown) {
  std::string line(resources::GetText(resources::TextId::NotShownText));
  if (const std::size_t place = line.find(kCountPlace); place != std::string::npos) {
    line.replace(place, kCountPlace.size(), std::to_string(notShown));
  }
  return line;
}

}  // namespace

void MainWindow::OpenOverThisWindow(pm::HWND dialog) {
  const Rect at = CenteredOver(RectOf(frame_), RectOf(dialog));
  pm::WinSetWindowPos(dialog, pm::HWND_TOP, at.X, at.Y, 0, 0, pm::SWP_MOVE);
}

void MainWindow::ApplySize(pm::HWND dialog, const app::WindowSize& size) {
  if (size.Width > 0 && size.Height > 0)
    pm::WinSetWindowPos(dialog, pm::HWND_TOP, 0, 0, size.Width, size.Height, pm::SWP_SIZE);
}

void MainWindow::RememberSize(pm::HWND dialog, app::WindowSize& size) {
  const Rect now = RectOf(dialog);
  const app::WindowSize left{now.Width, now.Height};
  if (left == size || left.Width <= 0 || left.Height <= 0) return;
  size = left;
  SavePreferences();
}

// The text keeps its bottom-left corner and takes what the dialog grew by;
// the buttons below it stay where they are.
void MainWindow::GrowText(pm::HWND dialog, std::uint16_t textId, pm::MPARAM mp1) {
  const auto* pos = reinterpret_cast<const pm::WindowPos*>(mp1);
  if (pos == nullptr || (pos[0].Flags & pm::SWP_SIZE) == 0) return;
  const pm::HWND text = pm::WinWindowFromID(dialog, textId);
  const Rect now = RectOf(text);
  pm::WinSetWindowPos(text, pm::HWND_TOP, 0, 0, std::max(now.Width + pos[0].Cx - pos[1].Cx, 0),
                      std::max(now.Height + pos[0].Cy - pos[1].Cy, 0), pm::SWP_SIZE);
}

// An id without a template opens nothing and reports nothing. The parameter reaches the procedure
// as mp2 of WM_INITDLG, which is how TranslationResultProc gets its length.
void MainWindow::RunDialog(std::uint16_t id, pm::WindowProc procedure, pm::MPARAM parameter) {
  if (const pm::DialogTemplate* dialog = resources::FindDialog(id)) {
    pm::WinDlgBox(frame_, std::move(procedure), *dialog, parameter);
  }
}

pm::MRESULT MainWindow::TranslationSearchProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) {
  if (message == pm::WM_INITDLG) {
    pm::WinSendDlgItemMsg(dialog, kTranslationTermId, pm::EM_SETTEXTLIMIT, kSearchFieldLimit, 0);
    return 0;
  }
  if (message != pm::WM_COMMAND) return pm::WinDefDlgProc(dialog, message, mp1, mp2);
  const std::uint16_t command = pm::Short1FromMp(mp1);
  if (command == pm::DID_OK) {
    const bool wholeWord = pm::WinSendDlgItemMsg(dialog, kWholeWordBoxId, pm::BM_QUERYCHECK, 0, 0) == 1;
    workers_->StartTranslation(Text(pm::WinQueryDlgItemText(dialog, kTranslationTermId, kFieldBufferBytes)),
                               wholeWord ? TermMatch::WholeWord : TermMatch::Anywhere);
    pm::WinDismissDlg(dialog, 1);
  } else if (command == pm::DID_CANCEL) {
    workers_->ClearTranslationTerm();
    pm::WinDismissDlg(dialog, 0);
  }
  return 0;
}

void MainWindow::OnTranslationDone(pm::MPARAM length) {
  translationText_ = workers_->TakeTranslationText();
  translationSources_ = workers_->TakeTranslationSources();
  if (AnyName(sourceNames_))
    translationText_ = SourcedTranslationText(translationText_, translationSources_, sourceNames_);
  if (length > 0) {
    RunDialog(
        kTranslationResultDialogId,
        [this](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) { return TranslationResultProc(d, m, a, b); },
        length);
  } else {
    ShowMessage(resources::TextId::NothingFoundText, resources::TextId::TranslationSearchTitle);
  }
  translationText_.clear();  // the text lives until its dialog has closed
  translationText_.shrink_to_fit();
  translationSources_.clear();
  translationSources_.shrink_to_fit();
}

pm::MRESULT MainWindow::TranslationResultProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) {
  if (message == pm::WM_WINDOWPOSCHANGED) GrowText(dialog, kTranslationResultId, mp1);
  if (message == pm::WM_COMMAND) RememberSize(dialog, preferences_.Values.TranslationSize);
  if (message == pm::WM_CONTROL && mp1 == pm::MpFrom2Short(kTranslationResultId, pm::MLN_OPEN)) {
    return ShowHitDetails(dialog);
  }
  if (message != pm::WM_INITDLG) return pm::WinDefDlgProc(dialog, message, mp1, mp2);
  ApplySize(dialog, preferences_.Values.TranslationSize);
  OpenOverThisWindow(dialog);
  ApplyTextFont(dialog, kTranslationResultId);
  // The names make the text longer than the engine's length says.
  const std::size_t count = AnyName(sourceNames_)
                                ? translationText_.size()
                                : std::min<std::size_t>(static_cast<std::size_t>(mp2), translationText_.size());
  pm::WinSendDlgItemMsg(dialog, kTranslationResultId, pm::MLM_SETIMPORTEXPORT,
                        reinterpret_cast<pm::MPARAM>(translationText_.data()),
                        static_cast<pm::MPARAM>(translationText_.size()));
  pm::WinSetDlgItemText(dialog, kTranslationResultId, "");
  pm::WinSendDlgItemMsg(dialog, kTranslationResultId, pm::MLM_IMPORT, reinterpret_cast<pm::MPARAM>(&importPos_),
                        static_cast<pm::MPARAM>(count));
  if (const std::size_t notShown = workers_->TranslationNotShown(); notShown > 0) {
    pm::WinSetDlgItemText(dialog, kTranslationNotShownId, NotShownLine(notShown));
  }
  return 0;
}

// Only "OK" closes it; Esc's command is ignored.
pm::MRESULT MainWindow::SearchSettingsProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) {
  if (message == pm::WM_INITDLG) {
    const bool incremental = settings_.RunMode == app::RunModes::IncMode;
    pm::WinSendDlgItemMsg(dialog, kIncrementalBoxId, pm::BM_SETCHECK, incremental ? 1 : 0, 0);
    pm::WinSendDlgItemMsg(dialog, kFoldBoxId, pm::BM_SETCHECK, preferences_.Values.Fold ? 1 : 0, 0);
    pm::WinSendDlgItemMsg(dialog, kRegexBoxId, pm::BM_SETCHECK, preferences_.Values.Regex ? 1 : 0, 0);
    return 0;
  }
  if (message != pm::WM_COMMAND) return pm::WinDefDlgProc(dialog, message, mp1, mp2);
  if (pm::Short1FromMp(mp1) == pm::DID_OK) {
    const pm::MRESULT state = pm::WinSendDlgItemMsg(dialog, kIncrementalBoxId, pm::BM_QUERYCHECK, 0, 0);
    if (state == 0) settings_.RunMode = app::RunModes::NormalMode;
    if (state == 1) settings_.RunMode = app::RunModes::IncMode;
    const pm::MRESULT fold = pm::WinSendDlgItemMsg(dialog, kFoldBoxId, pm::BM_QUERYCHECK, 0, 0);
    const pm::MRESULT regex = pm::WinSendDlgItemMsg(dialog, kRegexBoxId, pm::BM_QUERYCHECK, 0, 0);
    pm::WinDismissDlg(dialog, 1);
    if (fold == 0 || fold == 1) ChangeFolding(fold == 1);
    if (regex == 0 || regex == 1) ChangeRegex(regex == 1);
  }
  return 0;
}

pm::MRESULT MainWindow::ShowHitDetails(pm::HWND dialog) {
  const auto offset = static_cast<std::size_t>(std::max<pm::MRESULT>(
      pm::WinSendDlgItemMsg(dialog, kTranslationResultId, pm::MLM_QUERYSEL, pm::MLFQS_CURSORSEL, 0), 0));
  const std::optional<ResultEntry> hit = HitAt(translationText_, translationSources_, sourceNames_, offset);
  if (!hit) return 1;
  detailsText_ = BuildHitDetailsText(set_.Lexicons(), *hit) + SourceLine(hit->Slot);
  RunDialog(kDetailsDialogId,
            [this](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) { return DetailsProc(d, m, a, b); });
  return 1;
}

pm::MRESULT MainWindow::DetailsProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) {
  if (message == pm::WM_WINDOWPOSCHANGED) GrowText(dialog, kDetailsTextId, mp1);
  if (message == pm::WM_COMMAND) RememberSize(dialog, preferences_.Values.DetailsSize);
  if (message != pm::WM_INITDLG) return pm::WinDefDlgProc(dialog, message, mp1, mp2);
  ApplySize(dialog, preferences_.Values.DetailsSize);
  OpenOverThisWindow(dialog);
  ApplyTextFont(dialog, kDetailsTextId);
  pm::WinSetDlgItemText(dialog, kDetailsTextId, detailsText_);
  return 0;
}

}  // namespace quildo::ui
