#pragma once

// Everything the window keeps for the next start in the state folder: its
// place and mode, the last searches and the favourites, each in a file of
// its own that is written when it changes.

#include <string>
#include <vector>

#include "app/favourites.h"
#include "app/search_history.h"
#include "app/window_state.h"

namespace quildo::app {

struct RememberedState {
  // Where each is saved; empty when no folder is known or the file there
  // could not be read, so that nothing it holds is written over.
  std::string WindowPath;
  std::string HistoryPath;
  std::string FavouritesPath;
  WindowState Window;
  SearchHistory History;
  Favourites Marked;
};

// The files in folder (none with an empty folder); what was not understood
// is added to problems, one line each.
RememberedState LoadRememberedState(const std::string& folder, std::vector<std::string>& problems);

// 0 or the errno of the step that failed; 0 when the file is not saved.
[[nodiscard]] int SaveWindowState(const RememberedState& state);
[[nodiscard]] int SaveHistory(const RememberedState& state);
[[nodiscard]] int SaveFavourites(const RememberedState& state);

}  // namespace quildo::app
