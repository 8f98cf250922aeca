// quildo: the desktop program. Settings from the defaults, the command line
// and QUILDO.CFG, the dictionary set, the main window and its message loop;
// at the end the workers are waited for before the dictionaries close. A
// start without names first offers its request to the window that already
// runs in the session, and ends when that one takes it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/config_path.h"
#include "app/dictionary_set.h"
#include "app/preferences.h"
#include "app/remembered_state.h"
#include "app/settings.h"
#include "main/desktop_start.h"
#include "main/first_start.h"
#include "main/start_request.h"
#include "main/terminal_answer.h"
#include "os/program.h"
#include "pm/application.h"
#include "pm/message_box.h"
#include "pm/session_bus.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "ui/desktop/key_path_warmup.h"
#include "ui/desktop/popup_controller.h"
#include "ui/desktop/program_icon.h"
#include "ui/desktop/tray_icon.h"
#include "ui/main_window.h"

namespace {

// Set by the program's own tests, which run it where no one can answer its
// message boxes.
constexpr const char* kAnswerBoxesVariable = "QUILDO_TEST_ANSWER_BOXES";

// The preferences the window starts with; what was not understood in their
// file is told on the standard error, and the defaults hold there.
quildo::app::PreferencesFile LoadPreferences() {
  quildo::app::PreferencesFile file{quildo::app::UserPreferencesFilePath(), {}};
  if (file.Path.empty()) return file;
  quildo::app::PreferencesRead read = quildo::app::ReadPreferences(file.Path);
  for (const std::string& problem : read.Problems) std::fprintf(stderr, "quildo: %s\n", problem.c_str());
  if (!read.Readable) file.Path.clear();
  file.Values = std::move(read.Values);
  return file;
}

// What the last run kept in the state folder; its problems are told as the
// preferences' are.
quildo::app::RememberedState LoadRemembered() {
  std::vector<std::string> problems;
  quildo::app::RememberedState state = quildo::app::LoadRememberedState(quildo::app::UserStateFolder(), problems);
  for (const std::string& problem : problems) std::fprintf(stderr, "quildo: %s\n", problem.c_str());
  return state;
}

quildo::pm::SessionRequest::Kind SessionKindOf(quildo::program::StartRequest::Kind kind) {
  using Kind = quildo::program::StartRequest::Kind;
  if (kind == Kind::Lookup) return quildo::pm::SessionRequest::Kind::Lookup;
  if (kind == Kind::Popup) return quildo::pm::SessionRequest::Kind::Popup;
  return quildo::pm::SessionRequest::Kind::Show;
}

// The window's message loop, with what reaches it from other programs: the
// session bus, the popup and its key, the tray icon. A request of the start
// itself (--lookup, --popup) is taken as one from the bus; a popup asked for
// by the start that opens the window shows over the window, so that the
// program the user can see running is the one that answered.
void RunWindow(quildo::ui::MainWindow& window, const quildo::app::Settings& settings,
               const quildo::app::DictionarySet& set, const quildo::pm::SessionRequest* startRequest) {
  using namespace quildo;
  pm::SessionService session(window.Handle());
  ui::PopupController popup(set.Lexicons(), window.PreferenceValues(),
                            {[&settings] { return static_cast<std::uint8_t>(settings.DispItems); },
                             [&window] { return window.Workers().Folding(); }});
  session.SetPopupHandler([&popup](const std::string& word) { popup.ShowForUtf8(word); });
  ui::TrayIcon tray(window.Handle(), popup, [&window](bool on) { window.ChangeScanning(on); });
  if (startRequest != nullptr) session.Deliver(*startRequest);
  if (pm::WindowObject* frame = pm::FindWindow(window.Handle())) ui::WarmKeyPath(frame->Widget());
  pm::RunMessageLoop();
}

constexpr int kExitClosed = 0;
// The window that runs in the session took the request.
constexpr int kExitHandedOver = 0;
// The start-up checks found no dictionary list to work with.
constexpr int kExitNoDictionaryList = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace quildo;
  if (const std::optional<int> answered = program::AnswerOnTerminal(argc, argv)) return *answered;
  os::IgnoreFileSizeSignal();
  app::Settings& settings = app::ProgramSettings();
  app::SetDefaults(settings);
  const program::StartRequest start = program::ReadStartRequest(argc, argv);
  if (start.What == program::StartRequest::Kind::BadLookup) return program::ReportBadLookup(start);
  const bool withWord = start.What != program::StartRequest::Kind::Plain;
  const program::CommandWords words = program::ReadCommandWords(argc, argv);
  // --lookup and --popup name no dictionary: the window they start takes
  // them from the settings file.
  app::ParseCommandLine(settings, withWord ? std::vector<std::string_view>{} : words.Names, os::ProgramPath());

  pm::Application application(argc, argv);
  ui::UseProgramIconForWindows();
  // Dictionaries named on the command line always get a window of their own.
  const pm::SessionRequest request{SessionKindOf(start.What), start.Word};
  if (!settings.LexFromCommandLine && pm::HandToRunningWindow(request)) return kExitHandedOver;
  app::LoadConfig(settings);
  const bool answerBoxes = std::getenv(kAnswerBoxesVariable) != nullptr;
  if (answerBoxes) pm::AnswerMessageBoxesWithEnter();
  if (words.FromDesktop && program::NeedsFirstStart(settings) && !program::RunFirstStart(settings, answerBoxes)) {
    return kExitNoDictionaryList;
  }
  app::DictionarySet set;
  if (settings.LexCount >= 1 && settings.LexCount <= app::kLexSlots) {
    set.Open(settings);
    set.BuildFoldedIndexes(app::FoldedBuild::InBackground);
  }
  app::RememberedState remembered = LoadRemembered();
  app::ApplyRememberedPlace(remembered.Window, settings);
  {
    ui::MainWindow window(settings, set, LoadPreferences(), std::move(remembered));
    // The window is gone then; what is left ends as the objects go.
    if (!window.Create()) return kExitNoDictionaryList;
    RunWindow(window, settings, set, withWord ? &request : nullptr);
    window.Shutdown();
    pm::WinDestroyWindow(window.Handle());
  }
  set.Close();
  return kExitClosed;
}
