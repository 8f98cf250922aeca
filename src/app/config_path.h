#pragma once

// Where the configuration file lies. The program reads it there, re-reads it
// there and hands that path to the configurator, so all of them agree.

#include <string>
#include <string_view>

namespace quildo::app {

struct Settings;

// The name of the configuration file.
inline constexpr std::string_view kConfigFileName = "QUILDO.CFG";
// The folder of the user's configuration below $XDG_CONFIG_HOME.
inline constexpr std::string_view kUserConfigFolderName = "quildo";

// HomeDir followed by "QUILDO.CFG" when an entry of that name is there (a
// portable set-up: program, configurator and file in one folder). Otherwise
// the user's file, UserConfigFilePath(); when no folder is known for that
// either, the one beside the program after all.
std::string ConfigFilePath(const Settings& settings);

// $XDG_CONFIG_HOME/quildo/QUILDO.CFG, with ~/.config for XDG_CONFIG_HOME when
// it is unset, empty or not an absolute path; empty when no home folder is
// known.
std::string UserConfigFilePath();

// The program's own preferences file in the same folder, whether or not a
// QUILDO.CFG lies beside the program; empty when no home folder is known.
std::string UserPreferencesFilePath();
// $XDG_CACHE_HOME/quildo, where the folded indexes are kept, with
// ~/.cache for XDG_CACHE_HOME as above; empty when no home folder is known.
std::string FoldedCacheFolder();
// $XDG_STATE_HOME/quildo, where the window's place, the last searches and
// the favourites are kept, with ~/.local/state as above; empty when no home
// folder is known.
std::string UserStateFolder();

}  // namespace quildo::app
