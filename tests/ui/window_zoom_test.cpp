// The main window on Qt's offscreen platform: the font chosen and zoomed
// with the keys, kept in the preferences file, and the list that fills a
// window made taller.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/dictionary_set.h"
#include "dict/builder.h"
#include "pm/application.h"
#include "pm/font.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "window_layer.h"

namespace quildo::ui {
namespace {

using test::RunUntil;

[[maybe_unused]] ::testing::Environment* const layer = ::testing::AddGlobalTestEnvironment(new test::WindowLayer);

// More headwords than the longest list: w000 .. w149.
constexpr int kWordCount = 150;

class WindowZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::SetMessageBoxHook([](const pm::MessageBoxCall&) { return pm::MBID_OK; });
    pm::SetDialogHook([this](std::uint16_t id, pm::HWND dialog) {
      if (answer) answer(id, dialog);
    });
    std::vector<BuildEntry> entries;
    for (int i = 0; i < kWordCount; ++i) {
      char word[8];
      std::snprintf(word, sizeof word, "w%03d", i);
      entries.push_back({Text(word), Text("meaning"), Text()});
    }
    test::WriteBytes(dictionary, [&] {
      const BuildResult built = BuildDictionary(entries, BuildOptions());
      return std::string(built.Bytes.begin(), built.Bytes.end());
    }());
    settings.ConfigLoaded = true;
    settings.LexFile(1) = Text(dictionary);
    settings.LexCount = 1;
    settings.DispItems = 5;
  }
  void TearDown() override { Close(); }
  void Close() { test::CloseWindow(window, set); }
  // Opens the window with the preferences file as it stands.
  void Open() {
    set.Open(settings);
    window = std::make_unique<MainWindow>(settings, set,
                                          app::PreferencesFile{prefsPath, app::ReadPreferences(prefsPath).Values});
    ASSERT_TRUE(window->Create());
    QApplication::processEvents();
  }
  pm::HWND Frame() const { return window->Handle(); }
  pm::HWND Control(std::uint16_t id) const { return pm::WinWindowFromID(Frame(), id); }
  QWidget* Widget(std::uint16_t id) const { return pm::FindWindow(Control(id))->Widget(); }
  int PanePoints() const { return pm::WinQueryFont(Control(kResultPaneId)).PointSize; }
  std::string Pane() const { return pm::WinQueryDlgItemText(Frame(), kResultPaneId, 65536); }
  std::size_t PaneLines() const {
    std::size_t lines = 0;
    for (std::size_t at = Pane().find("\r\n"); at != std::string::npos; at = Pane().find("\r\n", at + 2)) ++lines;
    return lines;
  }
  void Key(int key) { QTest::keyClick(Widget(kSearchFieldId), static_cast<Qt::Key>(key), Qt::ControlModifier); }
  // Looks the field's text up and waits for the list of that many lines.
  bool Lists(std::size_t lines) {
    return RunUntil([&] { return PaneLines() == lines; });
  }
  void Heighten(int by) {
    pm::WindowPos pos;
    pm::WinQueryWindowPos(Frame(), &pos);
    pm::WinSetWindowPos(Frame(), pm::HWND_TOP, pos.X, pos.Y - by, pos.Cx, pos.Cy + by, pm::SWP_SIZE | pm::SWP_MOVE);
  }

  test::TempDir dir;
  const std::string dictionary = dir.File("words.dic");
  const std::string prefsPath = dir.File("quildo/preferences");
  app::Settings settings;
  app::DictionarySet set;
  std::unique_ptr<MainWindow> window;
  std::function<void(std::uint16_t, pm::HWND)> answer;
};

// Ctrl+plus and Ctrl+minus step the size of the field's and the pane's
// font by a point, Ctrl+0 takes it back; the file keeps the zoom for the
// next start.
TEST_F(WindowZoom, TheKeysZoomTheFontAndTheNextStartKeepsTheSize) {
  Open();
  const int points = PanePoints();
  ASSERT_GT(points, 0);
  Key(Qt::Key_Plus);
  Key(Qt::Key_Plus);
  EXPECT_EQ(PanePoints(), points + 2);
  EXPECT_EQ(pm::WinQueryFont(Control(kSearchFieldId)).PointSize, points + 2);
  EXPECT_NE(test::ReadBytes(prefsPath).find("\nzoom=2\n"), std::string::npos) << test::ReadBytes(prefsPath);
  Close();
  SetUp();
  Open();
  EXPECT_EQ(PanePoints(), points + 2);
  Key(Qt::Key_Minus);
  Key(Qt::Key_Minus);
  Key(Qt::Key_Minus);
  EXPECT_EQ(PanePoints(), points - 1);
  Key(Qt::Key_0);
  EXPECT_EQ(PanePoints(), points);
  EXPECT_EQ(test::ReadBytes(prefsPath).find("zoom="), std::string::npos) << test::ReadBytes(prefsPath);
}

// The font dialog's choice is the font of the pane and of the details
// dialog's text, kept with its size; the zoom goes on from that size.
TEST_F(WindowZoom, TheFontChosenIsShownInThePaneAndTheDetailsAndKept) {
  const std::string family = pm::WinDefaultFont().Family;
  pm::SetFontDialogHook([&](const pm::FontName&) { return pm::FontName{family, 17}; });
  Open();
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kFontCommand, 0);
  EXPECT_EQ(pm::WinQueryFont(Control(kResultPaneId)), (pm::FontName{family, 17}));
  EXPECT_NE(test::ReadBytes(prefsPath).find("\nfont=" + family + ",17\n"), std::string::npos);
  Key(Qt::Key_Plus);
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "w001");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(Lists(5));
  pm::FontName details;
  answer = [&](std::uint16_t id, pm::HWND dialog) {
    if (id == kDetailsDialogId) details = pm::WinQueryFont(pm::WinWindowFromID(dialog, kDetailsTextId));
  };
  pm::WinSetFocus(Control(kResultPaneId));
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  EXPECT_EQ(details, (pm::FontName{family, 18}));
  // Cancel leaves the font as it is.
  pm::SetFontDialogHook([](const pm::FontName&) { return std::nullopt; });
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kFontCommand, 0);
  EXPECT_EQ(PanePoints(), 18);
}

// In its own size the window lists DispItems entries; made taller, as many
// as its pane shows lines, up to the longest list; a smaller font fits more
// of them, and a window of its own size again lists DispItems.
TEST_F(WindowZoom, ATallerWindowListsAsManyEntriesAsThePaneShowsLines) {
  Open();
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "w");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(Lists(5)) << Pane();
  ASSERT_GT(pm::WinQueryVisibleLines(Control(kResultPaneId)), 5) << "the pane shows room for more than DispItems";
  Heighten(300);
  const auto shown = [&] { return static_cast<std::size_t>(pm::WinQueryVisibleLines(Control(kResultPaneId))); };
  ASSERT_GT(shown(), 10u);
  EXPECT_TRUE(Lists(shown())) << PaneLines() << " lines for " << shown();
  Key(Qt::Key_Minus);
  Key(Qt::Key_Minus);
  EXPECT_TRUE(Lists(shown())) << PaneLines() << " lines for " << shown();
  Heighten(4000);
  EXPECT_TRUE(Lists(search::kMaxListItems)) << PaneLines();
  Heighten(-4300);
  EXPECT_TRUE(Lists(5)) << PaneLines();
}

}  // namespace
}  // namespace quildo::ui
