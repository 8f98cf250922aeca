#include "app/preferences.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "app/remembered_file.h"
#include "os/file.h"
#include "os/named_file.h"
#include "os/paths.h"

namespace quildo::app {

namespace {

// The keys of ours, each a 0/1 value, in the order the file is written.
struct Switch {
  std::string_view Key;
  bool Preferences::*Value;
};
constexpr Switch kSwitches[] = {
    {"fold", &Preferences::Fold},       {"clipboard-only", &Preferences::ClipboardOnly},
    {"regex", &Preferences::Regex},     {"scan", &Preferences::Scan},
    {"sources", &Preferences::Sources},
};
// The keys of ours whose value is a text, written after the switches.
struct TextValue {
  std::string_view Key;
  std::string Preferences::*Value;
};
constexpr TextValue kTextValues[] = {
    {"popup-key", &Preferences::PopupKey},
};
// The sizes of ours, each "WIDTHxHEIGHT".
struct SizeKey {
  std::string_view Key;
  WindowSize Preferences::*Value;
};
constexpr SizeKey kSizes[] = {
    {"details-size", &Preferences::DetailsSize},
    {"translation-size", &Preferences::TranslationSize},
};
// The font and its zoom, written after the text values when they are set.
constexpr std::string_view kFontKey = "font";
constexpr std::string_view kZoomKey = "zoom";
// "name.N" for slot N's short name.
constexpr std::string_view kShortNamePrefix = "name.";
constexpr mode_t kFolderMode = 0755;

// The slot of a "name.N" key, 0 when key is none.
std::size_t ShortNameSlot(std::string_view key) {
  if (key.size() != kShortNamePrefix.size() + 1 || !key.starts_with(kShortNamePrefix)) return 0;
  const char digit = key.back();
  return digit >= '1' && digit <= '0' + kLexSlots ? static_cast<std::size_t>(digit - '0') : 0;
}

bool IsSizeKey(std::string_view key) {
  for (const SizeKey& own : kSizes) {
    if (key == own.Key) return true;
  }
  return false;
}

// What is wrong with the value of a key of ours that was not understood.
std::string_view ProblemOf(std::string_view key) {
  if (key == kFontKey) return "value not FAMILY,POINTS, default used";
  if (key == kZoomKey) return "value not a whole number of points, default used";
  return IsSizeKey(key) ? "value not WIDTHxHEIGHT, default used" : "value not 0 or 1, default used";
}

// A side of a size: 1..kMaxWindowSide in decimal digits, else 0.
int SideOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return 0;
  int side = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return 0;
    side = side * 10 + (digit - '0');
  }
  return side <= kMaxWindowSide ? side : 0;
}

// A whole number of at most three digits, with a minus sign before it when
// negative; none otherwise.
std::optional<int> SmallNumberOf(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 3) return std::nullopt;
  int number = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  return negative ? -number : number;
}

// "Family,Points": the family is what stands before the last comma, so a
// family's own commas stay in it.
bool ReadFont(std::string_view value, FontChoice& font) {
  const std::size_t comma = value.rfind(',');
  if (comma == std::string_view::npos || comma == 0) return false;
  const std::optional<int> points = SmallNumberOf(value.substr(comma + 1));
  if (!points || *points < kMinFontPoints || *points > kMaxFontPoints) return false;
  font = {std::string(value.substr(0, comma)), *points};
  return true;
}

// A zoom that leaves some size of kMinFontPoints..kMaxFontPoints reachable.
bool ReadZoom(std::string_view value, int& zoom) {
  const std::optional<int> read = SmallNumberOf(value);
  if (!read || *read < -kMaxFontPoints || *read > kMaxFontPoints) return false;
  zoom = *read;
  return true;
}

bool ReadSize(std::string_view value, WindowSize& size) {
  const std::size_t times = value.find('x');
  if (times == std::string_view::npos) return false;
  const WindowSize read{SideOf(value.substr(0, times)), SideOf(value.substr(times + 1))};
  if (read.Width == 0 || read.Height == 0) return false;
  size = read;
  return true;
}

// A line of ours read into values; false when it is ours but its value is
// not one we understand.
bool ReadOwnLine(std::string_view key, std::string_view value, Preferences& values, bool& ours) {
  if (const std::size_t slot = ShortNameSlot(key); slot != 0) {
    ours = true;
    values.ShortNames[slot] = std::string(value);
    return true;
  }
  for (const SizeKey& own : kSizes) {
    if (key != own.Key) continue;
    ours = true;
    return ReadSize(value, values.*own.Value);
  }
  if (key == kFontKey || key == kZoomKey) {
    ours = true;
    return key == kFontKey ? ReadFont(value, values.Font) : ReadZoom(value, values.Zoom);
  }
  for (const Switch& own : kSwitches) {
    if (key != own.Key) continue;
    ours = true;
    if (value != "0" && value != "1") return false;
    values.*own.Value = value == "1";
    return true;
  }
  for (const TextValue& own : kTextValues) {
    if (key != own.Key) continue;
    ours = true;
    values.*own.Value = std::string(value);
    return true;
  }
  ours = false;
  return true;
}

}  // namespace

PreferencesRead ParsePreferences(std::string_view text, std::string_view name) {
  PreferencesRead read;
  std::size_t lineNumber = 0;
  for (const std::string_view line : LinesOf(text)) {
    ++lineNumber;
    const std::size_t equals = line.find('=');
    bool ours = false;
    if (line.empty() || line.front() == '#') {
      // Blank lines and comments are kept as they stand.
    } else if (equals == std::string_view::npos || equals == 0) {
      read.Problems.push_back(LineProblem(name, lineNumber, "not key=value, ignored", line));
    } else if (!ReadOwnLine(line.substr(0, equals), line.substr(equals + 1), read.Values, ours)) {
      read.Problems.push_back(LineProblem(name, lineNumber, ProblemOf(line.substr(0, equals)), line));
    }
    if (!ours) read.Values.OtherLines.emplace_back(line);
  }
  return read;
}

std::string FormatPreferences(const Preferences& values) {
  std::string text;
  for (const Switch& own : kSwitches) text += std::string(own.Key) + "=" + (values.*own.Value ? "1" : "0") + "\n";
  for (const TextValue& own : kTextValues) text += std::string(own.Key) + "=" + values.*own.Value + "\n";
  if (!values.Font.Family.empty()) {
    text += std::string(kFontKey) + "=" + values.Font.Family + "," + std::to_string(values.Font.Points) + "\n";
  }
  if (values.Zoom != 0) text += std::string(kZoomKey) + "=" + std::to_string(values.Zoom) + "\n";
  for (const SizeKey& own : kSizes) {
    const WindowSize& size = values.*own.Value;
    if (size.Width > 0 && size.Height > 0) {
      text += std::string(own.Key) + "=" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + "\n";
    }
  }
  for (std::size_t slot = 1; slot < values.ShortNames.size(); ++slot) {
    if (!values.ShortNames[slot].empty()) {
      text += std::string(kShortNamePrefix) + std::to_string(slot) + "=" + values.ShortNames[slot] + "\n";
    }
  }
  for (const std::string& line : values.OtherLines) text += line + "\n";
  return text;
}

PreferencesRead ReadPreferences(const std::string& path) {
  std::string text;
  const int error = os::ReadWholeFile(path, kMaxPreferencesBytes, text);
  if (error == ENOENT) return {};
  if (error != 0) {
    PreferencesRead read;
    read.Problems.push_back(path + ": cannot be read (" + std::strerror(error) + "), defaults used and not saved");
    read.Readable = false;
    return read;
  }
  return ParsePreferences(text, path);
}

int WritePreferences(const std::string& path, const Preferences& values) {
  const std::string folder = os::ParentFolder(path);
  if (!folder.empty()) {
    if (const int error = os::MakeFolders(folder, kFolderMode); error != 0) return error;
  }
  return os::ReplaceNamedFile(path, FormatPreferences(values));
}

}  // namespace quildo::app
