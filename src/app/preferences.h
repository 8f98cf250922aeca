#pragma once

// The program's own preferences, apart from QUILDO.CFG so that its layout,
// which the configurator also writes, stays as it is: a small text file of
// key=value lines in the user's configuration folder.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

namespace quildo::app {

// The name of the preferences file in the folder of the user's configuration.
inline constexpr std::string_view kPreferencesFileName = "preferences";
// A larger file is not read: nothing the program writes comes near it.
inline constexpr std::size_t kMaxPreferencesBytes = 64 * 1024;

inline constexpr std::string_view kDefaultPopupKey = "Ctrl+Alt+Q";
// A window's size in pixels as the user left it; 0 x 0 leaves the size it
// is made with.
struct WindowSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
// Larger sizes are not taken from the file: no screen has them.
inline constexpr int kMaxWindowSide = 16384;

// A font as the user chose it: a family (UTF-8) and its size in points; no
// family leaves the toolkit's font.
struct FontChoice {
  std::string Family;
  int Points = 0;
  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};
// The sizes a font is shown in, zoomed or not; the file holds no other.
inline constexpr int kMinFontPoints = 4;
inline constexpr int kMaxFontPoints = 96;

struct Preferences {
  // Look-ups ignore case, width and kana kind.
  bool Fold = true;
  // The clipboard button takes the clipboard alone, never the X11 primary
  // selection, even when that is newer.
  bool ClipboardOnly = false;
  // The search field's text is a regular expression on the headwords.
  bool Regex = false;
  // A new primary selection opens the popup without the popup key.
  bool Scan = false;
  // The key that opens the popup for the primary selection, as Qt writes a
  // key ("Ctrl+Alt+Q"); checked where it is grabbed.
  std::string PopupKey = std::string(kDefaultPopupKey);
  // The list and the translation results name each line's dictionary when
  // the set holds more than one.
  bool Sources = true;
  // The user's short names of the dictionaries ("name.N=short", UTF-8),
  // by slot; an empty one leaves the file's own name.
  std::array<std::string, kLexSlots + 1> ShortNames{};
  // The font of the window's field and pane and of the dialogs that show a
  // text ("font=Family,Points"), and the points that Ctrl+plus and
  // Ctrl+minus added to its size ("zoom=N", negative for smaller).
  FontChoice Font;
  int Zoom = 0;
  // The details and the translation results dialogs ("details-size=WxH").
  WindowSize DetailsSize;
  WindowSize TranslationSize;
  // Every line that is not one of ours, as it stood and in its order, so that
  // writing the file again loses nothing that another version put there.
  std::vector<std::string> OtherLines;
};

// The values the program runs with and the file they are saved in; no file
// (an empty path) when none is known or the one there could not be read.
struct PreferencesFile {
  std::string Path;
  Preferences Values;
};

struct PreferencesRead {
  Preferences Values;
  // One line each for what was not understood; the defaults hold there.
  std::vector<std::string> Problems;
  // False when the file is there but could not be read: writing it would
  // lose what it holds.
  bool Readable = true;
};

// The values of a file's text; name is how the problems name the file.
PreferencesRead ParsePreferences(std::string_view text, std::string_view name);
// The file's text for values: ours first, then the other lines.
std::string FormatPreferences(const Preferences& values);

// The file at path; a missing file gives the defaults without a problem.
PreferencesRead ReadPreferences(const std::string& path);
// Replaces the file at path as a whole, making its folder when missing.
// 0 or the errno of the step that failed.
[[nodiscard]] int WritePreferences(const std::string& path, const Preferences& values);

}  // namespace quildo::app
