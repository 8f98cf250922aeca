#include "ui/main_window.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "os/cp932.h"
#include "pm/clipboard.h"
#include "pm/dialogs.h"
#include "pm/menu.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "search/search_text.h"
#include "ui/damage_text.h"
#include "ui/layout.h"
#include "ui/result_display.h"

namespace quildo::ui {

namespace {

using resources::TextId;

Rect RectOf(const pm::WindowPos& pos) { return {pos.X, pos.Y, pos.Cx, pos.Cy}; }

constexpr const char* kProgramName = "quildo";
constexpr std::string_view kCountPlace = "%1";

std::string TooManyNamesText(std::int32_t count) {
  std::string text(resources::GetText(TextId::TooManyDictionariesText));
  const std::size_t at = text.find(kCountPlace);
  if (at != std::string::npos) text.replace(at, kCountPlace.size(), std::to_string(count));
  return text;
}

}  // namespace

MainWindow::MainWindow(app::Settings& settings, app::DictionarySet& set, app::PreferencesFile preferences,
                       app::RememberedState remembered)
    : settings_(settings), set_(set), preferences_(std::move(preferences)), remembered_(std::move(remembered)) {
  workers_ = std::make_unique<search::SearchWorkers>(set_.Lexicons(), *this, [this] { return ListRoom(); });
  workers_->SetFolding(preferences_.Values.Fold);
  sourceNames_ = ShortNamesOf(set_, preferences_.Values);
  workers_->SetRegex(preferences_.Values.Regex);
  fullCheck_ = std::make_unique<search::BackgroundCheck>(*this);
}

MainWindow::~MainWindow() { Shutdown(); }

void MainWindow::Shutdown() {
  if (fullCheck_) fullCheck_->Stop();
  if (workers_) workers_->WaitForWorkers();
  // A configurator still open closes with the window; its thread then
  // ends by itself.
  configuratorRun_.Stop();
  if (configurator_.joinable()) configurator_.join();
}

bool MainWindow::Create() {
  const pm::DialogTemplate* dialog = resources::FindDialog(kMainDialogId);
  if (dialog == nullptr) return false;
  frame_ = pm::WinLoadDlg(
      pm::HWND_DESKTOP, [this](pm::HWND w, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) { return Procedure(w, m, a, b); },
      *dialog, 0);
  if (frame_ == pm::kNullHandle) return false;
  pm::WinLoadMenu(frame_, *resources::FindMenu(kMainMenuId));
  if (settings_.WinCX != 0 && settings_.WinCY != 0) {
    pm::WinSetWindowPos(frame_, pm::HWND_TOP, settings_.WinX, settings_.WinY, settings_.WinCX, settings_.WinCY,
                        pm::SWP_SIZE | pm::SWP_MOVE);
  } else {
    pm::WinPostMsg(frame_, pm::WM_UPDATEFRAME, 0, 0);
  }
  ApplyFont();
  const std::vector<app::DamagedSlot> damaged = set_.Damaged();
  ReportUnusable(damaged);
  ReportInterruptedEdits();
  StartFullCheck(damaged);
  return true;
}

pm::MRESULT MainWindow::Procedure(pm::HWND window, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2) {
  switch (message) {
    case pm::WM_INITDLG:
      frame_ = window;
      return InitDialog() ? 0 : 1;
    case pm::WM_CHAR:
      if (pm::Short2FromMp(mp2) == pm::VK_DOWN) return MoveIntoList();
      // Esc going down empties the field; the default handling follows.
      if ((pm::Short1FromMp(mp1) & pm::KC_KEYUP) == 0 && (pm::Short1FromMp(mp1) & pm::KC_VIRTUALKEY) != 0 &&
          pm::Short2FromMp(mp2) == pm::VK_ESC) {
        pm::WinSetDlgItemText(window, kSearchFieldId, "");
      }
      return pm::WinDefDlgProc(window, message, mp1, mp2);
    case pm::WM_CONTROL:
      OnControl(mp1);
      return 0;
    case pm::WM_COMMAND:
      OnCommand(pm::Short1FromMp(mp1));
      return 0;
    case pm::WM_TIMER:
      OnTimer(pm::Short1FromMp(mp1));
      return 0;
    case pm::WM_WINDOWPOSCHANGED: {
      const pm::MRESULT result = pm::WinDefDlgProc(window, message, mp1, mp2);
      OnWindowPosChanged(mp1);
      return result;
    }
    case search::WM_LOOKUPDONE:
      OnLookupDone();
      return 0;
    case search::WM_LOOKUPANSWERED:
      OnLookupAnswered();
      return 0;
    case search::WM_TRANSLATIONDONE:
      OnTranslationDone(mp1);
      return 0;
    case pm::WM_SESSIONLOOKUP:
      SearchFor(std::string_view(reinterpret_cast<const char*>(mp1), static_cast<std::size_t>(mp2)));
      return 0;
    case search::WM_CHECKDONE:
      ShowDamageNotice();
      return 0;
    case WM_CONFIGRELOADED:
      settings_.DispItems = static_cast<app::DispItemNums>(mp1);
      settings_.RunMode = static_cast<app::RunModes>(mp2);
      configuratorRunning_ = false;
      OpenSavedList();
      return 0;
    case pm::WM_CLOSE:
      if (workers_->LookupTimerRunning()) pm::WinStopTimer(window, search::kLookupTimerId);
      SaveWindowPlace();
      pm::WinPostMsg(window, pm::WM_QUIT, 0, 0);
      return 0;
    default:
      return pm::WinDefDlgProc(window, message, mp1, mp2);
  }
}

// The start-up checks, then the controls; false when the program ends.
// Ending means dismissing the dialog while it is made, so that no window is
// left and the program's entry returns its exit code: the process must not
// end from here while the toolkit's objects live.
bool MainWindow::InitDialog() {
  if (!settings_.ConfigLoaded) {
    ShowStartupNotice(resources::GetText(settings_.ConfigTooLarge ? TextId::ConfigTooLargeText : TextId::NoConfigText));
  }
  if (settings_.LexCount < 1 || settings_.LexCount > app::kLexSlots) {
    ShowStartupNotice(settings_.LexCount > app::kLexSlots ? TooManyNamesText(settings_.LexCount)
                                                          : std::string(resources::GetText(TextId::NoDictionaryText)));
    pm::WinDismissDlg(frame_, pm::DID_ERROR);
    return false;
  }
  pm::WinSendDlgItemMsg(frame_, kSearchFieldId, pm::EM_SETTEXTLIMIT, kSearchFieldLimit, 0);
  RememberTemplateHeights();
  pm::WinInvalidateRect(frame_, true);
  return true;
}

// Down that the field had no use for: the list's first line is one more
// key away, as in a list box.
pm::MRESULT MainWindow::MoveIntoList() {
  pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_SETSEL, static_cast<pm::MPARAM>(paneListStart_), 0);
  pm::WinSetFocus(pm::WinWindowFromID(frame_, kResultPaneId));
  return 1;
}

// One box of our own lists the dictionaries that could not be used and
// those whose index is damaged; the program goes on with all the others.
void MainWindow::ReportUnusable(const std::vector<app::DamagedSlot>& damaged) {
  const std::vector<app::UnusableSlot> unusable = set_.Unusable();
  if (unusable.empty() && damaged.empty()) return;
  std::string text;
  const auto line = [&text](const Text& name, std::string_view reason) {
    text += "\r\n";
    text += name.view();
    text += ": ";
    text += reason;
  };
  if (!unusable.empty()) text += resources::GetText(TextId::UnusableDictionariesText);
  for (const app::UnusableSlot& slot : unusable) line(slot.FileName, resources::GetText(UnusableReason(slot.Status)));
  if (!damaged.empty()) {
    if (!text.empty()) text += "\r\n";
    text += resources::GetText(TextId::DamagedDictionariesText);
  }
  for (const app::DamagedSlot& slot : damaged) line(slot.FileName, DamageReason(slot.Damage));
  if (!damaged.empty()) {
    text += "\r\n";
    text += resources::GetText(TextId::DamagedRepairHint);
  }
  ShowStartupNotice(text);
}

void MainWindow::ReportInterruptedEdits() {
  const std::vector<Text> names = set_.InterruptedEdits();
  const std::vector<app::UnappliedJournalSlot> unapplied = set_.UnappliedJournals();
  if (names.empty() && unapplied.empty()) return;
  std::string text;
  if (!names.empty()) text += resources::GetText(TextId::InterruptedEditText);
  for (const Text& name : names) {
    text += "\r\n";
    text += name.view();
  }
  if (!unapplied.empty()) {
    if (!text.empty()) text += "\r\n";
    text += resources::GetText(TextId::UnappliedJournalText);
  }
  for (const app::UnappliedJournalSlot& slot : unapplied) {
    text += "\r\n";
    text += slot.FileName.view();
    text += ": ";
    text += slot.Journal;
  }
  if (!unapplied.empty()) {
    text += "\r\n";
    text += resources::GetText(TextId::UnappliedJournalHint);
  }
  ShowStartupNotice(text);
}

// A start from a terminal, or from the desktop with its output kept, tells
// the same on standard error, where it can be read back or copied.
void MainWindow::ShowStartupNotice(std::string_view text) {
  const std::optional<std::string> title = os::Utf8FromCp932(resources::GetText(TextId::StartupTitle));
  const std::optional<std::string> body = os::Utf8FromCp932(text);
  std::string line = title.value_or(std::string()) + ": " + body.value_or(std::string(text));
  for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) {
    line.replace(at, 2, "\n  ");
  }
  std::fprintf(stderr, "%s: %s\n", kProgramName, line.c_str());
  pm::WinMessageBox(frame_, text, resources::GetText(TextId::StartupTitle), 1, pm::MB_OK);
}

void MainWindow::SetButtonMode(ButtonMode mode) {
  buttonMode_ = mode;
  const TextId label = mode == ButtonMode::Search ? TextId::SearchLabel : TextId::DetailsLabel;
  pm::WinSetDlgItemText(frame_, kActionButtonId, resources::GetText(label));
}

void MainWindow::OnControl(pm::MPARAM mp1) {
  const std::uint16_t id = pm::Short1FromMp(mp1);
  const std::uint16_t code = pm::Short2FromMp(mp1);
  if (id == kSearchFieldId && code == pm::EN_SETFOCUS) {
    SetButtonMode(ButtonMode::Search);
  } else if (id == kSearchFieldId && code == pm::EN_CHANGE) {
    if (buttonMode_ == ButtonMode::Details) SetButtonMode(ButtonMode::Search);
    if (settings_.RunMode == app::RunModes::IncMode) {
      StartLookupNow();
      SettleAfterPause();
    } else {
      workers_->StopStaleScan();
    }
  } else if (id == kResultPaneId && code == pm::MLN_SETFOCUS) {
    SetButtonMode(ButtonMode::Details);
  }
}

void MainWindow::OnCommand(std::uint16_t id) {
  switch (id) {
    case kActionButtonId:
      if (buttonMode_ == ButtonMode::Search) {
        StartLookupNow();
        SettleSearch();
        pm::WinSetFocus(pm::WinWindowFromID(frame_, kSearchFieldId));
      } else {
        ShowDetails();
      }
      return;
    case kAddCommand:
    case kDeleteCommand:
    case kModifyCommand:
      if (set_.EditableSlot() == 0) {
        ShowMessage(TextId::NotEditableText, TextId::NotEditableTitle);
        return;
      }
      if (id == kModifyCommand && !ChosenEntry()) {
        ShowMessage(TextId::SearchFirstText, TextId::SearchFirstTitle);
        return;
      }
      RunWordDialog(id == kAddCommand ? WordRole::Add : id == kDeleteCommand ? WordRole::Delete : WordRole::Modify);
      return;
    case kClipboardCommand:
      ClipboardSearch();
      return;
    case kTranslationCommand:
      RunDialog(kTranslationSearchDialogId, [this](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) {
        return TranslationSearchProc(d, m, a, b);
      });
      return;
    case kSearchModeCommand:
      RunDialog(kSearchSettingsDialogId,
                [this](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) { return SearchSettingsProc(d, m, a, b); });
      return;
    case kAboutCommand:
      RunDialog(kAboutDialogId, nullptr);
      return;
    case kConfiguratorCommand:
      StartConfigurator();
      return;
    case kFontCommand:
      ChooseFont();
      return;
    case kZoomInCommand:
    case kZoomOutCommand:
    case kZoomResetCommand:
      Zoom(id == kZoomInCommand ? 1 : id == kZoomOutCommand ? -1 : 0);
      return;
    default:
      OnRememberedCommand(id);  // 2, which none takes, among them
      return;
  }
}

// The newest list, in full and once: a message's length is that of its own
// list, which a newer one may have replaced by the time it is handled, and
// a list taken at once after its key is shown already when its message
// comes.
void MainWindow::OnLookupDone() {
  std::shared_ptr<const search::PublishedLookup> latest = workers_->LatestLookup();
  if (!latest || latest == shown_) return;
  shown_ = std::move(latest);
  ShowPane();
}

// A look-up that answers at once is shown with the repaint of the key that
// asked for it, a frame sooner than its messages would show it.
void MainWindow::StartLookupNow() {
  workers_->StartLookup();
  if (!workers_->AwaitLookup(search::kQuickAnswerWait)) return;
  OnLookupDone();
  OnLookupAnswered();
}

void MainWindow::OnWindowPosChanged(pm::MPARAM mp1) {
  const auto* pos = reinterpret_cast<const pm::WindowPos*>(mp1);
  if (pos == nullptr || (pos[0].Flags & pm::SWP_SIZE) == 0) return;
  const int dcx = pos[0].Cx - pos[1].Cx;
  const int dcy = pos[0].Cy - pos[1].Cy;
  if (dcx == 0 && dcy == 0) return;
  pm::WindowPos field, pane, button;
  const pm::HWND fieldWindow = pm::WinWindowFromID(frame_, kSearchFieldId);
  const pm::HWND paneWindow = pm::WinWindowFromID(frame_, kResultPaneId);
  const pm::HWND buttonWindow = pm::WinWindowFromID(frame_, kActionButtonId);
  const MainControls moved = RelayoutControls({pm::WinQueryWindowPos(fieldWindow, &field) ? RectOf(field) : Rect{},
                                               pm::WinQueryWindowPos(paneWindow, &pane) ? RectOf(pane) : Rect{},
                                               pm::WinQueryWindowPos(buttonWindow, &button) ? RectOf(button) : Rect{}},
                                              dcx, dcy);
  pm::WinSetWindowPos(fieldWindow, pm::HWND_TOP, moved.SearchField.X, moved.SearchField.Y, moved.SearchField.Width,
                      moved.SearchField.Height, pm::SWP_MOVE | pm::SWP_SIZE);
  pm::WinSetWindowPos(paneWindow, pm::HWND_TOP, moved.ResultPane.X, moved.ResultPane.Y, moved.ResultPane.Width,
                      moved.ResultPane.Height, pm::SWP_SIZE);
  pm::WinSetWindowPos(buttonWindow, pm::HWND_TOP, moved.ActionButton.X, moved.ActionButton.Y, moved.ActionButton.Width,
                      moved.ActionButton.Height, pm::SWP_MOVE);
  pm::WinInvalidateRect(frame_, true);
  UpdateListRoom();
}

// The entry under the pane's cursor, from the list the pane shows; with no
// entry there (an empty list, an offset past the last line) nothing happens.
void MainWindow::ShowDetails() {
  const std::optional<std::int16_t> offset = PaneListOffset();
  const std::uint8_t entry = offset ? EntryAtCursor(shown_->List, *offset) : 0;
  if (entry == 0) return;
  SettleSearch();
  detailsText_ = BuildDetailsText(set_.Lexicons(), *shown_, shown_->List.Entries[entry]);
  detailsText_ += SourceLine(shown_->List.Entries[entry].Slot);
  RunDialog(kDetailsDialogId,
            [this](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) { return DetailsProc(d, m, a, b); });
}

std::string MainWindow::SourceLine(std::uint8_t slot) const {
  if (slot < 1 || slot > set_.LexCount()) return {};
  const Text& file = set_.Slot(slot).Name();
  std::string line = "\r\n";
  line += resources::GetText(TextId::SourceHeading);
  line += "\r\n";
  line += sourceNames_[slot].empty() ? FileShortName(file.view()) : sourceNames_[slot];
  line += " (";
  line += file.view();
  line += ")";
  return line;
}

// None with no list shown or on the notice's line. The offset is the one in
// the engine's list text: a place in a line that carries a name is a place
// in the same line there.
std::optional<std::int16_t> MainWindow::PaneListOffset() const {
  if (!shown_) return std::nullopt;
  const auto offset =
      static_cast<std::int32_t>(pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_QUERYSEL, pm::MLFQS_CURSORSEL, 0));
  // The notice's line is no entry; the list's offsets start below it.
  if (offset < static_cast<std::int32_t>(paneListStart_)) return std::nullopt;
  return static_cast<std::int16_t>(
      ListTextOffset(shown_->List, paneLineEnds_, offset - static_cast<std::int32_t>(paneListStart_)));
}

// The configurator runs on a thread of its own, which waits for it and
// re-reads the two settings it may have changed into a copy; the window
// takes them over from its message, so no other thread writes Settings.
// While one runs, the command does nothing.
void MainWindow::StartConfigurator() {
  if (configuratorRunning_) return;
  pm::WindowPos pos;
  pm::WinQueryWindowPos(frame_, &pos);
  const app::WindowBox box{pos.X, pos.Y, pos.Cx, pos.Cy};
  if (configurator_.joinable()) configurator_.join();
  configuratorRunning_ = true;
  try {
    configurator_ = std::thread([this, frame = frame_, copy = settings_, box]() mutable {
      configuratorRun_.Run(copy, box);
      app::ReloadConfig(copy);
      {
        const std::lock_guard hold(savedMutex_);
        saved_ = app::ReadSavedList(copy);
      }
      pm::WinPostMsg(frame, WM_CONFIGRELOADED, copy.DispItems, static_cast<pm::MPARAM>(copy.RunMode));
    });
  } catch (const std::system_error&) {
    configuratorRunning_ = false;
  }
}

void MainWindow::OnTimer(std::uint16_t id) {
  if (id == kListSwitchTimerId) {
    pm::WinStopTimer(frame_, kListSwitchTimerId);
    OpenSavedList();
    return;
  }
  if (id == kHistoryPauseTimerId) {
    SettleSearch();
    return;
  }
  workers_->RetryTick();
}

// The primary selection when it is newer than the clipboard, so that text
// just selected anywhere is looked up without copying it first; the
// clipboard alone when the preferences say so.
void MainWindow::ClipboardSearch() {
  const pm::ClipboardText clipboard =
      preferences_.Values.ClipboardOnly ? pm::WinQueryClipboardText() : pm::WinQueryNewerSelectionText();
  if (clipboard.Status == pm::ClipboardStatus::NoText) return;
  const Text term = ClipboardTerm(clipboard.Bytes);
  if (clipboard.Status == pm::ClipboardStatus::NotCp932) ReportClipboardRefusal(clipboard.Refused, !term.empty());
  if (term.empty()) return;
  SearchFor(term.view());
}

// The word goes into the field as if typed, and is looked up.
void MainWindow::SearchFor(std::string_view cp932) {
  pm::WinSetDlgItemText(frame_, kSearchFieldId, cp932);
  pm::WinSendMsg(frame_, pm::WM_COMMAND, kActionButtonId, 0);
}

// The character is named by its code: the box shows CP932 text only.
void MainWindow::ReportClipboardRefusal(char32_t refused, bool lookedUp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(refused));
  std::string text(resources::GetText(lookedUp ? TextId::ClipboardRefusedText : TextId::ClipboardNothingText));
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, code);
  pm::WinMessageBox(frame_, text, resources::GetText(TextId::ClipboardTitle), 1, pm::MB_OK);
}

void MainWindow::ShowMessage(TextId text, TextId title) {
  pm::WinMessageBox(frame_, resources::GetText(text), resources::GetText(title), 1, pm::MB_OK);
}

Text MainWindow::SearchFieldText() { return Text(pm::WinQueryDlgItemText(frame_, kSearchFieldId, kFieldBufferBytes)); }

// Posting queues the message, so what the workers report is handled by Procedure in the message
// loop and not inside their call.
void MainWindow::Post(std::uint32_t message, std::uintptr_t mp1, std::uintptr_t mp2) {
  pm::WinPostMsg(frame_, message, static_cast<pm::MPARAM>(mp1), static_cast<pm::MPARAM>(mp2));
}

// Procedure calls RetryTick on WM_TIMER without looking at the id, so a timer added for another
// purpose needs a check there.
void MainWindow::StartTimer(std::uint16_t id, std::chrono::milliseconds interval) {
  pm::WinStartTimer(frame_, id, static_cast<std::uint32_t>(interval.count()));
}

void MainWindow::StopTimer(std::uint16_t id) { pm::WinStopTimer(frame_, id); }

void MainWindow::ReportLookupStuck() { ShowMessage(TextId::LookupStuckText, TextId::LookupStuckTitle); }

}  // namespace quildo::ui
