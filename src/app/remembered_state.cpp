#include "app/remembered_state.h"

#include "app/remembered_file.h"

namespace quildo::app {

namespace {

// The file's text, with path cleared when it is there but unreadable.
std::string ReadInto(std::string& path, std::vector<std::string>& problems) {
  RememberedText read = ReadRememberedFile(path);
  problems.insert(problems.end(), read.Problems.begin(), read.Problems.end());
  if (!read.Readable) path.clear();
  return std::move(read.Text);
}

template <typename Read>
void TakeProblems(Read& read, std::vector<std::string>& problems) {
  problems.insert(problems.end(), read.Problems.begin(), read.Problems.end());
}

int SaveIfKnown(const std::string& path, const std::string& text) {
  return path.empty() ? 0 : WriteRememberedFile(path, text);
}

}  // namespace

RememberedState LoadRememberedState(const std::string& folder, std::vector<std::string>& problems) {
  RememberedState state;
  if (folder.empty()) return state;
  state.WindowPath = folder + "/" + std::string(kWindowStateFileName);
  state.HistoryPath = folder + "/" + std::string(kHistoryFileName);
  state.FavouritesPath = folder + "/" + std::string(kFavouritesFileName);
  WindowStateRead window = ParseWindowState(ReadInto(state.WindowPath, problems), state.WindowPath);
  TakeProblems(window, problems);
  state.Window = std::move(window.State);
  HistoryRead history = ParseHistory(ReadInto(state.HistoryPath, problems), state.HistoryPath);
  TakeProblems(history, problems);
  state.History = SearchHistory(std::move(history.Words));
  FavouritesRead marked = ParseFavourites(ReadInto(state.FavouritesPath, problems), state.FavouritesPath);
  TakeProblems(marked, problems);
  state.Marked = Favourites(std::move(marked.Entries));
  return state;
}

int SaveWindowState(const RememberedState& state) {
  return SaveIfKnown(state.WindowPath, FormatWindowState(state.Window));
}

int SaveHistory(const RememberedState& state) {
  return SaveIfKnown(state.HistoryPath, FormatHistory(state.History.Words()));
}

int SaveFavourites(const RememberedState& state) {
  return SaveIfKnown(state.FavouritesPath, FormatFavourites(state.Marked.Entries()));
}

}  // namespace quildo::app
