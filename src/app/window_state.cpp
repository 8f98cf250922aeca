#include "app/window_state.h"

#include <charconv>

#include "app/remembered_file.h"

namespace quildo::app {

namespace {

constexpr std::string_view kPlaceKey = "place";
constexpr std::string_view kFilePlaceKey = "file-place";

// "X Y WIDTH HEIGHT MODE": four 16-bit numbers and 0 or 1.
bool ReadPlace(std::string_view value, WindowPlace& place) {
  std::int16_t* const numbers[] = {&place.X, &place.Y, &place.Width, &place.Height};
  const char* at = value.data();
  const char* const end = value.data() + value.size();
  for (std::int16_t* number : numbers) {
    const auto [next, error] = std::from_chars(at, end, *number);
    if (error != std::errc() || next == end || *next != ' ') return false;
    at = next + 1;
  }
  if (end - at != 1 || (*at != '0' && *at != '1')) return false;
  place.Mode = *at == '1' ? RunModes::IncMode : RunModes::NormalMode;
  return true;
}

std::string PlaceText(const WindowPlace& place) {
  return std::to_string(place.X) + " " + std::to_string(place.Y) + " " + std::to_string(place.Width) + " " +
         std::to_string(place.Height) + " " + (place.Mode == RunModes::IncMode ? "1" : "0");
}

}  // namespace

WindowStateRead ParseWindowState(std::string_view text, std::string_view name) {
  WindowStateRead read;
  bool remembered = false;
  bool file = false;
  std::size_t lineNumber = 0;
  for (const std::string_view line : LinesOf(text)) {
    ++lineNumber;
    const std::size_t equals = line.find('=');
    const std::string_view key = line.substr(0, equals);
    const bool ours = equals != std::string_view::npos && (key == kPlaceKey || key == kFilePlaceKey);
    if (!ours) {
      read.State.OtherLines.emplace_back(line);
      continue;
    }
    WindowPlace place;
    if (!ReadPlace(line.substr(equals + 1), place)) {
      read.Problems.push_back(LineProblem(name, lineNumber, "not X Y WIDTH HEIGHT MODE, ignored", line));
      continue;
    }
    (key == kPlaceKey ? read.State.Remembered : read.State.FileValues) = place;
    (key == kPlaceKey ? remembered : file) = true;
  }
  read.State.Known = remembered && file;
  return read;
}

std::string FormatWindowState(const WindowState& state) {
  std::string text;
  if (state.Known) {
    text += std::string(kPlaceKey) + "=" + PlaceText(state.Remembered) + "\n";
    text += std::string(kFilePlaceKey) + "=" + PlaceText(state.FileValues) + "\n";
  }
  for (const std::string& line : state.OtherLines) text += line + "\n";
  return text;
}

WindowPlace PlaceOf(const Settings& settings) {
  return {settings.WinX, settings.WinY, settings.WinCX, settings.WinCY, settings.RunMode};
}

WindowPlace FilePlaceOf(const Settings& settings) {
  Settings unread = settings;
  unread.RunMode = RunModes::NormalMode;
  unread.WinX = unread.WinY = unread.WinCX = unread.WinCY = 0;
  return PlaceOf(ReadSavedList(unread));
}

void ApplyRememberedPlace(const WindowState& state, Settings& settings) {
  if (!state.Known || state.FileValues != PlaceOf(settings)) return;
  const WindowPlace& place = state.Remembered;
  if (place.Width > 0 && place.Height > 0) {
    settings.WinX = place.X;
    settings.WinY = place.Y;
    settings.WinCX = place.Width;
    settings.WinCY = place.Height;
  }
  settings.RunMode = place.Mode;
}

}  // namespace quildo::app
