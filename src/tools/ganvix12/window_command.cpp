/*
 * Splits the window's arguments into a path, a box and optional names, and then lays those names
 * over the choices of the file. A missing mark and a mark without names stay distinct: the first
 * leaves Dictionaries unset, so StartingChoices returns the file's choices unchanged, while the
 * second gives an empty list that still replaces the file's.
 */
#include "tools/ganvix12/window_command.h"

#include <algorithm>

#include "app/configurator.h"
#include "tools/ganvix12/place_values.h"

namespace quildo::ganvix12 {
namespace {

constexpr std::size_t kPlaceWords = 4;

}  // namespace

WindowCommand ParseWindowCommand(std::span<const std::string_view> words, const std::string& defaultConfigPath) {
  WindowCommand command;
  if (words.empty()) {
    command.ConfigPath = defaultConfigPath;
    return command;
  }
  command.ConfigPath = std::string(words[0]);
  // The search starts after the path, so a first word equal to the mark is still the path.
  const auto mark = std::find(words.begin() + 1, words.end(), app::kConfiguratorNamesMark);
  const auto placeEnd = std::min(mark, words.begin() + 1 + static_cast<std::ptrdiff_t>(kPlaceWords));
  // With "cfg 10 20 -- a" just 10 and 20 are passed on, so the width and height become 0.
  command.Place = PlaceFromWords(std::span(words.begin() + 1, placeEnd));
  if (mark != words.end()) command.Dictionaries.emplace(mark + 1, words.end());
  return command;
}

ConfigChoices StartingChoices(const ConfigChoices& fromFile,
                              const std::optional<std::vector<std::string>>& dictionaries) {
  if (!dictionaries) return fromFile;
  app::Settings named;
  for (const std::string& name : *dictionaries) {
    ++named.LexCount;
    // The count goes up before this test, so one name too many leaves LexCount one above the limit
    // and is not stored.
    if (named.LexCount > kMaxDictionaries) break;
    named.LexFile(named.LexCount) = Text(name);
  }
  ConfigChoices choices = ChoicesFromSettings(named);
  // The named settings carry dictionaries alone; without these two lines the file's other choices
  // would be lost.
  choices.Items = fromFile.Items;
  choices.Incremental = fromFile.Incremental;
  return choices;
}

}  // namespace quildo::ganvix12
