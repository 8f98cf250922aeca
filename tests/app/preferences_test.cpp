// The preferences file: its lines read into values, and written again with
// every line that is not ours kept.

#include "app/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/config_path.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace quildo::app {
namespace {

struct ParseCase {
  const char* name;
  const char* text;
  bool fold;
  std::size_t problems;
};

TEST(Preferences, LinesAreReadIntoValuesAndWhatIsNotUnderstoodIsNamed) {
  const std::vector<ParseCase> cases = {
      {"empty", "", true, 0},
      {"off", "fold=0\n", false, 0},
      {"on with CR LF", "fold=1\r\n", true, 0},
      {"the last line without its end", "fold=0", false, 0},
      {"a value of neither", "fold=yes\n", true, 1},
      {"no equals sign", "fold\nfold=0\n", false, 1},
      {"no key", "=1\n", true, 1},
      {"comments, blanks and other keys", "# mine\n\ncolour=blue\nfold=0\n", false, 0},
      {"the clipboard's switch beside it", "clipboard-only=1\nfold=0\n", false, 0},
      {"the clipboard's switch of neither", "clipboard-only=2\n", true, 1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PreferencesRead read = ParsePreferences(c.text, "prefs");
    EXPECT_EQ(read.Values.Fold, c.fold);
    EXPECT_EQ(read.Problems.size(), c.problems);
    EXPECT_TRUE(read.Readable);
  }
}

TEST(Preferences, TheClipboardSwitchIsReadAndWritten) {
  EXPECT_FALSE(ParsePreferences("", "prefs").Values.ClipboardOnly);
  PreferencesRead read = ParsePreferences("clipboard-only=1\n", "prefs");
  EXPECT_TRUE(read.Values.ClipboardOnly);
  EXPECT_EQ(FormatPreferences(read.Values),
            "fold=1\nclipboard-only=1\nregex=0\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\n");
}

TEST(Preferences, ScanningAndThePopupKeyAreReadAndWritten) {
  const Preferences defaults = ParsePreferences("", "prefs").Values;
  EXPECT_FALSE(defaults.Scan);
  EXPECT_EQ(defaults.PopupKey, "Ctrl+Alt+Q");
  PreferencesRead read = ParsePreferences("popup-key=Meta+F12\r\nscan=1\n", "prefs");
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_TRUE(read.Values.Scan);
  EXPECT_EQ(read.Values.PopupKey, "Meta+F12");
  EXPECT_EQ(FormatPreferences(read.Values),
            "fold=1\nclipboard-only=0\nregex=0\nscan=1\nsources=1\npopup-key=Meta+F12\n");
  EXPECT_EQ(ParsePreferences("scan=on\n", "prefs").Problems.size(), 1u);
}

// Slots 1..8 have a short name each; other "name." keys are not ours.
TEST(Preferences, ShortNamesAreReadPerSlotAndWrittenBack) {
  PreferencesRead read = ParsePreferences("name.2=gc\nname.9=x\nname.=y\nsources=0\nname.8=\xE8\xBE\x9E\n", "prefs");
  EXPECT_TRUE(read.Problems.empty());
  EXPECT_FALSE(read.Values.Sources);
  EXPECT_EQ(read.Values.ShortNames[2], "gc");
  EXPECT_EQ(read.Values.ShortNames[8], "\xE8\xBE\x9E");
  EXPECT_EQ(read.Values.ShortNames[1], "");
  EXPECT_EQ(FormatPreferences(read.Values),
            "fold=1\nclipboard-only=0\nregex=0\nscan=0\nsources=0\npopup-key=Ctrl+Alt+Q\nname.2=gc\nname.8="
            "\xE8\xBE\x9E\nname.9=x\nname.=y\n");
}

// A size is two sides of 1..16384 pixels; anything else keeps the default.
TEST(Preferences, DialogSizesAreReadAndWrittenBack) {
  PreferencesRead read = ParsePreferences(
      "details-size=640x480\ntranslation-size=0x10\ntranslation-size=9x99999\ntranslation-size=800x\n", "prefs");
  EXPECT_EQ(read.Values.DetailsSize, (WindowSize{640, 480}));
  EXPECT_EQ(read.Values.TranslationSize, WindowSize{});
  ASSERT_EQ(read.Problems.size(), 3u);
  EXPECT_EQ(read.Problems[0], "prefs:2: value not WIDTHxHEIGHT, default used: translation-size=0x10");
  read.Values.TranslationSize = {16384, 1};
  EXPECT_EQ(FormatPreferences(read.Values),
            "fold=1\nclipboard-only=0\nregex=0\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\ndetails-size="
            "640x480\ntranslation-size=16384x1\n");
}

struct FontCase {
  const char* text;
  FontChoice font;
  int zoom;
  std::size_t problems;
};

// A font is a family and 4..96 points, the family all before the last
// comma; a zoom is a whole number of points. Anything else keeps the
// default and is named.
TEST(Preferences, TheFontAndItsZoomAreReadAndWrittenBack) {
  const std::vector<FontCase> cases = {
      {"font=Noto Sans CJK JP,12\nzoom=3\n", {"Noto Sans CJK JP", 12}, 3, 0},
      {"font=A, B,96\nzoom=-96\n", {"A, B", 96}, -96, 0},
      {"font=Mono,3\n", {}, 0, 1},
      {"font=Mono,97\n", {}, 0, 1},
      {"font=Mono\n", {}, 0, 1},
      {"font=,12\n", {}, 0, 1},
      {"font=Mono,12pt\nzoom=+2\n", {}, 0, 2},
      {"zoom=big\nzoom=-\nzoom=97\n", {}, 0, 3},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.text);
    const PreferencesRead read = ParsePreferences(c.text, "prefs");
    EXPECT_EQ(read.Values.Font, c.font);
    EXPECT_EQ(read.Values.Zoom, c.zoom);
    EXPECT_EQ(read.Problems.size(), c.problems);
    EXPECT_TRUE(read.Values.OtherLines.empty());
  }
  EXPECT_EQ(ParsePreferences("zoom=x\n", "prefs").Problems.at(0),
            "prefs:1: value not a whole number of points, default used: zoom=x");
  Preferences values = ParsePreferences("font=A, B,11\nzoom=-2\ndetails-size=640x480\n", "prefs").Values;
  EXPECT_EQ(FormatPreferences(values),
            "fold=1\nclipboard-only=0\nregex=0\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\nfont=A, B,11\nzoom=-2\n"
            "details-size=640x480\n");
}

TEST(Preferences, AProblemNamesTheFileTheLineAndItsText) {
  const PreferencesRead read = ParsePreferences("fold=0\nfold=maybe\n", "/home/u/prefs");
  ASSERT_EQ(read.Problems.size(), 1u);
  EXPECT_EQ(read.Problems[0], "/home/u/prefs:2: value not 0 or 1, default used: fold=maybe");
}

TEST(Preferences, WritingAgainKeepsEveryLineThatIsNotOurs) {
  PreferencesRead read = ParsePreferences("# kept\ncolour=blue\nfold=1\nnot a pair\nlayout=2\n", "prefs");
  read.Values.Fold = false;
  EXPECT_EQ(FormatPreferences(read.Values),
            "fold=0\nclipboard-only=0\nregex=0\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\n# kept\ncolour=blue\nnot a "
            "pair\nlayout=2\n");
}

TEST(Preferences, TheRegexChoiceIsReadAndWrittenBack) {
  const PreferencesRead read = ParsePreferences("regex=1\n", "prefs");
  EXPECT_TRUE(read.Values.Regex);
  EXPECT_EQ(FormatPreferences(read.Values),
            "fold=1\nclipboard-only=0\nregex=1\nscan=0\nsources=1\npopup-key=Ctrl+Alt+Q\n");
  EXPECT_FALSE(ParsePreferences("regex=0\n", "prefs").Values.Regex);
  EXPECT_EQ(ParsePreferences("regex=on\n", "prefs").Problems.size(), 1u);
}

TEST(Preferences, TheFileIsMadeWithItsFolderAndReadBack) {
  test::TempDir dir;
  const test::ScopedVariable configHome{"XDG_CONFIG_HOME", dir.path()};
  const std::string path = UserPreferencesFilePath();
  EXPECT_EQ(path, dir.path() + "/quildo/preferences");
  const PreferencesRead missing = ReadPreferences(path);
  EXPECT_TRUE(missing.Values.Fold);
  EXPECT_TRUE(missing.Problems.empty());
  EXPECT_TRUE(missing.Readable);
  Preferences values;
  values.Fold = false;
  values.OtherLines = {"layout=2"};
  ASSERT_EQ(WritePreferences(path, values), 0);
  const PreferencesRead again = ReadPreferences(path);
  EXPECT_FALSE(again.Values.Fold);
  EXPECT_EQ(again.Values.OtherLines, std::vector<std::string>{"layout=2"});
}

// A file that is there but cannot be read is never written over.
TEST(Preferences, AnUnreadableFileIsMarkedSoThatItIsNotWrittenOver) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("preferences"));
  const PreferencesRead read = ReadPreferences(dir.File("preferences"));
  EXPECT_FALSE(read.Readable);
  EXPECT_TRUE(read.Values.Fold);
  ASSERT_EQ(read.Problems.size(), 1u);
  EXPECT_NE(read.Problems[0].find(dir.File("preferences")), std::string::npos);
}

}  // namespace
}  // namespace quildo::app
