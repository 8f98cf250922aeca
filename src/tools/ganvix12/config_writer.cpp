#include "tools/ganvix12/config_writer.h"

#include "os/named_file.h"
#include "os/paths.h"

namespace quildo::ganvix12 {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Folders made for the file are the user's own, as for every user
// configuration folder.
constexpr mode_t kNewFolderMode = 0700;

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += kLineEnd;
}

std::string PlaceLine(const WindowPlace& place) {
  return std::to_string(place.X) + ' ' + std::to_string(place.Y) + ' ' + std::to_string(place.Width) + ' ' +
         std::to_string(place.Height);
}

}  // namespace

std::string ConfigText(const ConfigChoices& choices, const WindowPlace& place) {
  std::string text;
  AppendLine(text, std::to_string(choices.Items));
  AppendLine(text, choices.Incremental ? "1" : "0");
  AppendLine(text, PlaceLine(place));
  for (std::size_t i = 0; i < choices.Dictionaries.size(); ++i) {
    // Slots count from 1, the vector from 0.
    const bool editable = choices.EditableSlot == static_cast<int>(i) + 1;
    AppendLine(text, (editable ? std::string(1, kEditableMark) : std::string()) + choices.Dictionaries[i]);
  }
  return text;
}

int WriteConfigFile(const std::string& path, const ConfigChoices& choices, const WindowPlace& place) {
  const std::string folder = os::ParentFolder(path);
  if (!folder.empty()) {
    if (const int error = os::MakeFolders(folder, kNewFolderMode); error != 0) return error;
  }
  return os::ReplaceNamedFile(path, ConfigText(choices, place));
}

}  // namespace quildo::ganvix12
