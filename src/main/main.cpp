// quildo: the desktop program. Settings from the defaults, the command line
// and QUILDO.CFG, the dictionary set, the main window and its message loop;
// at the end the workers are waited for before the dictionaries close. A
// start without names first offers its request to the window that already
// runs in the session, and ends when that one takes it.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/config_path.h"
#include "app/dictionary_set.h"
#include "app/preferences.h"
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
  if (start.What == program::StartRequest::Kind::BadLookup) return program::ReportBadLookup();
  const bool lookup = start.What == program::StartRequest::Kind::Lookup;
  const program::CommandWords words = program::ReadCommandWords(argc, argv);
  // --lookup names no dictionary: the window it starts takes them from the
  // settings file.
  app::ParseCommandLine(settings, lookup ? std::vector<std::string_view>{} : words.Names, os::ProgramPath());

  pm::Application application(argc, argv);
  // Dictionaries named on the command line always get a window of their own.
  const pm::SessionRequest request{lookup ? pm::SessionRequest::Kind::Lookup : pm::SessionRequest::Kind::Show,
                                   start.Word};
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
  {
    ui::MainWindow window(settings, set, LoadPreferences());
    // The window is gone then; what is left ends as the objects go.
    if (!window.Create()) return kExitNoDictionaryList;
    {
      pm::SessionService session(window.Handle());
      if (lookup) session.Deliver(request);
      pm::RunMessageLoop();
    }
    window.Shutdown();
    pm::WinDestroyWindow(window.Handle());
  }
  set.Close();
  return kExitClosed;
}
