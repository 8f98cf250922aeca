// quildo: the desktop program. Settings from the defaults, the command line
// and QUILDO.CFG, the dictionary set, the main window and its message loop;
// at the end the workers are waited for before the dictionaries close.

#include <cstdlib>

#include "app/dictionary_set.h"
#include "app/settings.h"
#include "main/desktop_start.h"
#include "main/first_start.h"
#include "main/terminal_answer.h"
#include "os/program.h"
#include "pm/application.h"
#include "pm/message_box.h"
#include "pm/window.h"
#include "ui/main_window.h"

namespace {

// Set by the program's own tests, which run it where no one can answer its
// message boxes.
constexpr const char* kAnswerBoxesVariable = "QUILDO_TEST_ANSWER_BOXES";

constexpr int kExitClosed = 0;
// The start-up checks found no dictionary list to work with.
constexpr int kExitNoDictionaryList = 1;

}  // namespace

int main(int argc, char** argv) {
  using namespace quildo;
  if (const std::optional<int> answered = program::AnswerOnTerminal(argc, argv)) return *answered;
  os::IgnoreFileSizeSignal();
  app::Settings& settings = app::ProgramSettings();
  app::SetDefaults(settings);
  const program::CommandWords words = program::ReadCommandWords(argc, argv);
  app::ParseCommandLine(settings, words.Names, os::ProgramPath());
  app::LoadConfig(settings);

  pm::Application application(argc, argv);
  const bool answerBoxes = std::getenv(kAnswerBoxesVariable) != nullptr;
  if (answerBoxes) pm::AnswerMessageBoxesWithEnter();
  if (words.FromDesktop && program::NeedsFirstStart(settings) && !program::RunFirstStart(settings, answerBoxes)) {
    return kExitNoDictionaryList;
  }
  app::DictionarySet set;
  if (settings.LexCount >= 1 && settings.LexCount <= app::kLexSlots) set.Open(settings);
  {
    ui::MainWindow window(settings, set);
    // The window is gone then; what is left ends as the objects go.
    if (!window.Create()) return kExitNoDictionaryList;
    pm::RunMessageLoop();
    window.Shutdown();
    pm::WinDestroyWindow(window.Handle());
  }
  set.Close();
  return kExitClosed;
}
