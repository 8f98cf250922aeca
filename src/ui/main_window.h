#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "app/configurator.h"
#include "app/dictionary_set.h"
#include "app/preferences.h"
#include "app/remembered_state.h"
#include "app/settings.h"
#include "dict/edit_result.h"
#include "pm/font.h"
#include "pm/types.h"
#include "search/background_check.h"
#include "search/search_workers.h"
#include "ui/source_names.h"
#include "ui/ui_resources.h"

namespace quildo::ui {

// The ids of the dialogs, controls and menu commands are named in the
// resource script (kMainDialogId, kSearchFieldId, kAddCommand, ...).

// Posted by the configurator thread when the program has ended: mp1 the
// re-read DispItems, mp2 the RunMode; the list it saved waits in the window.
inline constexpr std::uint32_t WM_CONFIGRELOADED = 0x1002;
// While a modal dialog runs, the saved list waits for it to end; this
// timer looks again.
inline constexpr std::uint16_t kListSwitchTimerId = 2;
inline constexpr std::uint32_t kListSwitchRetryMs = 200;
// While typing looks up, the field's word is kept in the history once it
// has rested this long.
inline constexpr std::uint16_t kHistoryPauseTimerId = 3;
inline constexpr std::uint32_t kHistoryPauseMs = 1500;

// The roles of the word dialog.
enum class WordRole { Add, Delete, Modify };
inline constexpr std::size_t kSearchFieldLimit = 255;
// The fields are read into buffers of this many bytes, the closing zero
// included.
inline constexpr std::size_t kFieldBufferBytes = kMaxFieldBytes + 1;

// The program's main window: the search field, the action button and the
// result pane of dialog 100, with menu 100. It turns typing into look-ups,
// shows what the look-up worker publishes, and guards the edit commands.
class MainWindow : public search::SearchWindow {
 public:
  // A choice made in the search settings is saved in preferences.Path;
  // the place, the last searches and the favourites in remembered's files.
  MainWindow(app::Settings& settings, app::DictionarySet& set, app::PreferencesFile preferences = {},
             app::RememberedState remembered = {});
  ~MainWindow() override;

  // What the action button does: show the details of the selected entry
  // (while the result pane has the focus) or look the field's word up
  // (once the search field has had the focus or changed).
  enum class ButtonMode : std::uint8_t { Details, Search };

  // Loads the dialog (its start-up checks run meanwhile), the menu, and the
  // saved position, then starts the full check of the dictionaries that
  // the start-up report did not name. False when the program is to end,
  // with no window left: the start-up checks found no dictionary list.
  bool Create();
  pm::HWND Handle() const { return frame_; }
  // Stops the full check and waits for the workers; before the
  // dictionaries close.
  void Shutdown();

  pm::MRESULT Procedure(pm::HWND window, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2);

  // The search workers' side of the window.
  Text SearchFieldText() override;
  void Post(std::uint32_t message, std::uintptr_t mp1, std::uintptr_t mp2) override;
  void StartTimer(std::uint16_t id, std::chrono::milliseconds interval) override;
  void StopTimer(std::uint16_t id) override;
  void ReportLookupStuck() override;

  ButtonMode ActionMode() const { return buttonMode_; }
  // The details text that the details dialog shows; built by the action
  // button while it reads "詳細".
  const std::string& DetailsText() const { return detailsText_; }
  search::SearchWorkers& Workers() { return *workers_; }

  // A note of one line at the top of the result pane, above the list; kept
  // until it is set again or cleared. The text is CP932.
  void SetNotice(std::string text);
  void ClearNotice() { SetNotice({}); }
  const std::string& Notice() const { return notice_; }

  // The preferences the window runs with; ChangeScanning keeps the tray's
  // switch in their file, as the search settings keep theirs.
  const app::Preferences& PreferenceValues() const { return preferences_.Values; }
  void ChangeScanning(bool on);

 private:
  bool InitDialog();
  void ReportUnusable(const std::vector<app::DamagedSlot>& damaged);
  void StartFullCheck(const std::vector<app::DamagedSlot>& damaged);
  void ShowDamageNotice();
  void ReportInterruptedEdits();
  pm::MRESULT MoveIntoList();
  void OnControl(pm::MPARAM mp1);
  void OnCommand(std::uint16_t id);
  void OnLookupDone();
  void StartLookupNow();
  void OnLookupAnswered();
  // The pane's text: the notice, when there is one, then the list shown.
  void ShowPane();
  void SavePreferences();
  void ChangeFolding(bool on);
  void ChangeRegex(bool on);
  void OnWindowPosChanged(pm::MPARAM mp1);
  void SetButtonMode(ButtonMode mode);
  // The font of the field, the pane and the text dialogs, and the list's
  // room in the pane (zoom.cpp).
  pm::FontName ShownFont() const;
  void ApplyFont();
  void ApplyTextFont(pm::HWND dialog, std::uint16_t textId) const;
  void FitFieldHeight();
  void RememberTemplateHeights();
  void ChooseFont();
  void Zoom(int steps);
  void UpdateListRoom();
  std::uint8_t ListRoom() const;
  void ClipboardSearch();
  void SearchFor(std::string_view cp932);
  void ShowDetails();
  // The details text's line that names the entry's dictionary and its file.
  std::string SourceLine(std::uint8_t slot) const;
  // The pane's cursor as an offset into the list's text.
  std::optional<std::int16_t> PaneListOffset() const;
  void ReportClipboardRefusal(char32_t refused, bool lookedUp);
  void StartConfigurator();
  // The list the configurator saved, opened in place of the one in use
  // when it differs; one that cannot be opened leaves the set as it is.
  void OpenSavedList();
  bool CanOpen(const app::Settings& saved);
  void SwitchTo(const app::Settings& saved);
  void OnTimer(std::uint16_t id);
  void OnTranslationDone(pm::MPARAM length);
  // The dialogs, each run modally with this window as owner.
  void RunDialog(std::uint16_t id, pm::WindowProc procedure, pm::MPARAM parameter = 0);
  pm::MRESULT TranslationSearchProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2);
  pm::MRESULT TranslationResultProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2);
  pm::MRESULT SearchSettingsProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2);
  // The entry an edit acts on: the line under the pane's cursor once the
  // user has gone into the list, else the first line when it is the term
  // looked up; none when neither is a word.
  std::optional<ResultEntry> ChosenEntry() const;
  bool IsTheTerm(const Text& word, const Text& term) const;
  bool EditableHolds(const ResultEntry& entry) const;
  void ShowTargetNote(pm::HWND dialog, WordRole role);
  void ShowRefusal(pm::HWND dialog, std::uint16_t field);
  void RunWordDialog(WordRole role);
  void InitWordDialog(pm::HWND dialog, WordRole role);
  bool ConfirmWordDialog(pm::HWND dialog, WordRole role);
  void ReportEdit(pm::HWND owner, const EditResult& result, resources::TextId title, const Text& word);
  // The dialogs that show a text open over this window, and their text
  // grows with them.
  void OpenOverThisWindow(pm::HWND dialog);
  // A text dialog takes the size the user last gave it, and keeps the one
  // it has when it closes for the next time.
  static void ApplySize(pm::HWND dialog, const app::WindowSize& size);
  void RememberSize(pm::HWND dialog, app::WindowSize& size);
  static void GrowText(pm::HWND dialog, std::uint16_t textId, pm::MPARAM mp1);
  // The details of the translation results' line under the cursor.
  pm::MRESULT ShowHitDetails(pm::HWND dialog);
  pm::MRESULT DetailsProc(pm::HWND dialog, pm::ULONG message, pm::MPARAM mp1, pm::MPARAM mp2);
  void ShowMessage(resources::TextId text, resources::TextId title);
  // A box of the start-up checks (CP932 text), also printed on standard
  // error in UTF-8.
  void ShowStartupNotice(std::string_view text);
  // The history, the favourites and the window's place (remembered_window.cpp).
  bool OnRememberedCommand(std::uint16_t id);
  void SettleSearch();
  void SettleAfterPause();
  void ShowFromHistory(const std::optional<std::string>& word);
  void SaveWindowPlace();
  void ToggleFavourite();
  std::vector<std::string> ListedWords(std::uint16_t listId) const;
  void RunListDialog(std::uint16_t dialogId, std::uint16_t listId);
  void ExportFavourites(pm::HWND owner);
  void WriteExport(pm::HWND owner, const std::string& path);

  app::Settings& settings_;
  app::DictionarySet& set_;
  app::PreferencesFile preferences_;
  app::RememberedState remembered_;
  pm::HWND frame_ = pm::kNullHandle;
  ButtonMode buttonMode_ = ButtonMode::Details;
  std::int32_t importPos_ = 0;
  std::unique_ptr<search::SearchWorkers> workers_;
  std::unique_ptr<search::BackgroundCheck> fullCheck_;
  // The look-up whose text the pane shows.
  std::shared_ptr<const search::PublishedLookup> shown_;
  std::string notice_;
  // The pane's whole text.
  std::string paneText_;
  // The pane's list as it shows it, and where each entry's line ends in
  // paneText_ after paneListStart_.
  std::string paneList_;
  std::vector<std::uint16_t> paneLineEnds_;
  // Where the list's headwords stand in paneText_, shown in bold.
  std::vector<pm::TextRun> paneBold_;
  std::size_t paneListStart_ = 0;
  // The names the lines are tagged with; none with one dictionary.
  SourceNames sourceNames_;
  std::string detailsText_;
  // The entry the open word dialog deletes or changes.
  std::optional<ResultEntry> editing_;
  // The text of the translation result dialog while it is open.
  std::string translationText_;
  std::vector<search::LineSource> translationSources_;
  // The thread that waits for the configurator; one at a time. The run is
  // ended when the window shuts down.
  std::thread configurator_;
  app::ConfiguratorRun configuratorRun_;
  bool configuratorRunning_ = false;
  // The settings file as the configurator left it, read on its thread.
  std::mutex savedMutex_;
  std::optional<app::Settings> saved_;
  // The whole lines of its font that the pane shows once the window is
  // taller than the template made it (else 0), the list's room they gave
  // last, and the two controls' heights as the template made them.
  int paneLines_ = 0;
  std::uint8_t listRoom_ = 0;
  int templateFieldHeight_ = 0;
  int templatePaneHeight_ = 0;
};

}  // namespace quildo::ui
