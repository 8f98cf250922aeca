// quildo: the desktop program. Settings from the defaults, the command line
// and QUILDO.CFG, the dictionary set, the main window and its message loop;
// at the end the workers are waited for before the dictionaries close.

#include "app/dictionary_set.h"
#include "app/main/terminal_answer.h"
#include "app/settings.h"
#include "pm/application.h"
#include "pm/window.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  using namespace quildo;
  if (const std::optional<int> answered = app::AnswerOnTerminal(argc, argv)) return *answered;
  app::Settings& settings = app::ProgramSettings();
  app::SetDefaults(settings);
  app::ParseCommandLine(settings, argc, argv);
  app::LoadConfig(settings);
  app::DictionarySet set;
  if (settings.LexCount >= 1 && settings.LexCount <= app::kLexSlots) set.Open(settings);

  pm::Application application(argc, argv);
  {
    ui::MainWindow window(settings, set);
    if (!window.Create()) return 1;
    pm::RunMessageLoop();
    window.Shutdown();
    pm::WinDestroyWindow(window.Handle());
  }
  set.Close();
  return 0;
}
