#include "main/terminal_answer.h"

#include <cstdio>
#include <string>

#include "app/version_line.h"

namespace quildo::program {

std::string_view HelpText() {
  return R"HELP(quildo: look words up in up to eight dictionary files of the PDIC format at
once, in a window that lists the headwords following the typed word.

Usage: quildo [/C] [DICT...]
       quildo --lookup WORD
       quildo --desktop [DICT...]
       quildo --help | -h
       quildo --version

Arguments:
  DICT        A dictionary file, up to eight of them. The first is the main
              dictionary; a "!" in front of a later one opens that file as
              the editable dictionary, whose words the window's menu adds,
              deletes and changes. Each argument is one name, blanks and
              all. Without a DICT the names come from the settings file.
  /C          As the first argument, is passed over.
  --lookup WORD
              As the whole command line: looks WORD up in the window that
              already runs in this session and raises it, or starts the
              window with the dictionaries of the settings file and looks
              WORD up there. A "--lookup" first is never a dictionary name.
  --desktop   As the first argument: the program was started from the
              desktop (its menu entry, or files opened with it), and the
              DICTs are the files handed over. Without a DICT and without a
              usable list in the settings file, a dialog offers the
              dictionaries already on the system (the bundled samples, and
              the dictd and StarDict dictionaries of
              $XDG_DATA_DIRS/dictd, $XDG_DATA_DIRS/stardict/dic and
              ~/.stardict/dic, imported into $XDG_DATA_HOME/quildo/) or the
              configurator, and starts with the list that it saves; without
              --desktop such a start ends with exit code 1.
  --help, -h  Prints this text, when it is the whole command line (any
              other command line names dictionaries, unless it begins
              with --lookup or --desktop).
  --version   Prints the program's version, when it is the whole command
              line.

Settings:
  QUILDO.CFG beside the program when a file of that name is there (a
  portable set-up); else $XDG_CONFIG_HOME/quildo/QUILDO.CFG
  (~/.config/quildo/QUILDO.CFG when XDG_CONFIG_HOME is not set). The
  configurator ganvix12, which the menu item 初期設定 starts, writes it: the
  number of entries a look-up lists, incremental search, the window's place
  and the dictionaries, a "!" in front of the editable one. When the file is
  missing, the window says so at start. Every notice of the start is also
  printed on standard error, in UTF-8. A list that the configurator saves
  while the window runs is opened at once.
  The search settings' choice to ignore case, width and kana kind is kept
  apart, in $XDG_CONFIG_HOME/quildo/preferences (fold=1 or fold=0), which
  the window writes when the choice changes; lines it does not know are
  kept, and those it cannot read are named on the standard error.

One window: a quildo started without a DICT (or with --lookup) hands its
request to the window already running in the same user's session, over the
session D-Bus (org.quildo.Quildo, methods Lookup(s) and Show()), and ends;
a plain quildo raises that window. A start with DICTs always opens a window
of its own. Without a session bus every start opens its own window.

Clipboard: the menu's clipboard look-up takes the text last selected (the
primary selection) when it changed after the clipboard, else the clipboard;
the line clipboard-only=1 in the preferences file keeps it to the clipboard.

Exit codes: 0 when the window was closed or the running window took the
request; 1 when no usable list of dictionaries was given (none, or more
than eight), or the first-start dialog of --desktop was closed without one;
2 when --lookup is not followed by exactly one word.

See also: quildo-tool(1), ganvix12(1).
)HELP";
}

std::optional<int> AnswerOnTerminal(int argc, const char* const* argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") {
    std::fwrite(HelpText().data(), 1, HelpText().size(), stdout);
  } else if (argument == "--version") {
    std::fputs(app::VersionLine(kProgramName).c_str(), stdout);
  } else {
    return std::nullopt;
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace quildo::program
