#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "pm/clipboard.h"
#include "pm/dialogs.h"
#include "pm/menu.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "pm_environment.h"

namespace quildo::pm {
namespace {

using testing::Ctl;
using testing::Sjis;

constexpr std::uint16_t kField = 101;
constexpr std::uint16_t kPane = 102;
constexpr std::uint16_t kEditor = 103;

// The part of a label behind the tab is the shortcut, written either as "^T" or in Qt's form as
// "Ctrl+Shift+N". The keys of 401, 403 and 404 clash on purpose with select all, copy and undo in
// the text controls.
MenuTemplate Menu() {
  MenuItem file{200, Sjis("ファイル"), MenuItemKind::Submenu, {}};
  file.Items = {MenuItem{201, Sjis("訳語検索\t^T"), MenuItemKind::Command, {}},
                MenuItem{SC_CLOSE, Sjis("終了\t^Q"), MenuItemKind::SystemClose, {}}};
  MenuItem edit{400, Sjis("編集"), MenuItemKind::Submenu, {}};
  edit.Items = {MenuItem{401, Sjis("追加\t^A"), MenuItemKind::Command, {}},
                MenuItem{403, Sjis("変更\t^C"), MenuItemKind::Command, {}},
                MenuItem{404, Sjis("元に戻す\t^Z"), MenuItemKind::Command, {}},
                MenuItem{405, Sjis("新規\tCtrl+Shift+N"), MenuItemKind::Command, {}}};
  return MenuTemplate{100, {file, edit, MenuItem{600, Sjis("Cボード検索"), MenuItemKind::Command, {}}}};
}

class MenuTest : public testing::FrameTest {
 protected:
  void SetUp() override {
    DialogTemplate t{100, 108, 43, 200, 96, kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder, "menu", {}};
    t.Controls = {Ctl(ControlKind::EntryField, kField, 5, 80, 158, 10, kStyleTabStop),
                  Ctl(ControlKind::MultiLineEdit, kPane, 3, 40, 195, 30, kStyleReadOnly | kStyleTabStop),
                  Ctl(ControlKind::MultiLineEdit, kEditor, 3, 2, 195, 30, kStyleTabStop)};
    // Left to the default handling, the first command would dismiss the frame in the middle of a
    // test.
    recorder_.React = [](const testing::Message& m) -> std::optional<MRESULT> {
      if (m.Id == WM_COMMAND || m.Id == WM_CLOSE) return 0;  // a main window handles these itself
      return std::nullopt;
    };
    LoadFrame(t);
    fieldWidget_ = FindWindow(WinWindowFromID(frame_, kField))->Widget();
    // The height and the field's position must be taken before WinLoadMenu, which changes both.
    heightBefore_ = FindWindow(frame_)->Widget()->height();
    fieldTopBefore_ = fieldWidget_->y();
    menu_ = WinLoadMenu(frame_, Menu());
    // Only flushes and does not clear the recorder, so the layout test can still see whether
    // loading the menu sent a WM_WINDOWPOSCHANGED.
    testing::Flush();
  }

  // The ids of the recorded commands in order of arrival, so that one comparison checks both which
  // came and that no others did.
  std::vector<std::uint16_t> Commands() {
    std::vector<std::uint16_t> ids;
    for (const auto& m : recorder_.Of(WM_COMMAND)) ids.push_back(Short1FromMp(m.Mp1));
    return ids;
  }

  // Set by SetUp; the frame behind these is destroyed in TearDown.
  HWND menu_ = kNullHandle;
  QWidget* fieldWidget_ = nullptr;
  int heightBefore_ = 0;
  int fieldTopBefore_ = 0;
};

TEST_F(MenuTest, MenuStandsAboveTheControlsAndTheFrameGrowsSilently) {
  ASSERT_NE(menu_, kNullHandle);
  const int barHeight = FindWindow(menu_)->Widget()->height();
  EXPECT_GT(barHeight, 0);
  // The frame grows by exactly the height of the bar and the field moves down by as much, so the
  // controls keep their room below the menu.
  EXPECT_EQ(FindWindow(frame_)->Widget()->height(), heightBefore_ + barHeight);
  EXPECT_EQ(fieldWidget_->y(), fieldTopBefore_ + barHeight);
  EXPECT_TRUE(recorder_.Of(WM_WINDOWPOSCHANGED).empty());
}

TEST_F(MenuTest, ItemsShowTheirLabelsAndSendTheirIds) {
  auto* bar = dynamic_cast<QMenuBar*>(FindWindow(menu_)->Widget());
  ASSERT_NE(bar, nullptr);
  const auto top = bar->actions();
  // Stops the test before the indexing below could run past the list.
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), QString::fromUtf8("ファイル"));
  const auto file = top[0]->menu()->actions();
  // The label ends at the tab, and "^T" has become the shortcut Ctrl+T.
  EXPECT_EQ(file[0]->text(), QString::fromUtf8("訳語検索"));
  EXPECT_EQ(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
  file[0]->trigger();
  // This item stands in the bar itself without a submenu, and must send its command in the same
  // way.
  top[2]->trigger();
  EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{201, 600}));
  EXPECT_EQ(Short1FromMp(recorder_.Of(WM_COMMAND)[0].Mp2), CMDSRC_MENU);
}

// In each text control, read-only or not, select all and copy are the
// control's; the menu's shortcuts that no control uses still work there.
TEST_F(MenuTest, ShortcutsWorkButTheTextControlsOwnKeysWin) {
  for (const std::uint16_t id : {kField, kPane, kEditor}) {
    SCOPED_TRACE(id);
    // Each round compares the full list of commands, so those of the round before have to go.
    recorder_.Clear();
    QWidget* control = FindWindow(WinWindowFromID(frame_, id))->Widget();
    WinSetDlgItemText(frame_, id, "word");
    // Emptied so that the "word" found at the end can only come from this round's copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(control, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{201, 405}));
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);  // select all, not 401
    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);  // copy, not 403
    // Still the two commands from before: neither Ctrl+A nor Ctrl+C reached the menu.
    EXPECT_EQ(Commands(), (std::vector<std::uint16_t>{201, 405}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("word"));
  }
}

// Where the text can be edited, cut, paste and undo are the control's too.
TEST_F(MenuTest, TheEditingKeysBelongToAnEditableControl) {
  // The read-only pane is left out, as its text can't be cut or pasted over.
  for (const std::uint16_t id : {kField, kEditor}) {
    SCOPED_TRACE(id);
    recorder_.Clear();
    QWidget* control = FindWindow(WinWindowFromID(frame_, id))->Widget();
    WinSetDlgItemText(frame_, id, "");
    testing::Type(control, QStringLiteral("cat"));
    // Select all and cut empty the control and put "cat" on the clipboard. Two pastes then give
    // "catcat", and undo takes back only the second.
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(WinQueryDlgItemText(frame_, id, 255), "");
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(WinQueryDlgItemText(frame_, id, 255), "catcat");
    QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);  // undo, not 404
    EXPECT_EQ(WinQueryDlgItemText(frame_, id, 255), "cat");
    EXPECT_TRUE(Commands().empty());
  }
}

TEST_F(MenuTest, AShortcutTextInQtsFormIsBoundAndShown) {
  auto* bar = dynamic_cast<QMenuBar*>(FindWindow(menu_)->Widget());
  // The second menu's fourth item, 405, whose shortcut is the one not written with "^".
  const QAction* added = bar->actions()[1]->menu()->actions()[3];
  EXPECT_EQ(added->text(), QString::fromUtf8("新規"));
  EXPECT_EQ(added->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
}

TEST_F(MenuTest, SystemCloseItemBecomesWmClose) {
  // The shortcut comes as WM_SYSCOMMAND with SC_CLOSE, which the recorder passes on, and the
  // default handling makes WM_CLOSE of it. No WM_COMMAND may appear on the way.
  QTest::keyClick(fieldWidget_, Qt::Key_Q, Qt::ControlModifier);
  const auto sys = recorder_.Of(WM_SYSCOMMAND);
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(Short1FromMp(sys[0].Mp1), SC_CLOSE);
  EXPECT_EQ(recorder_.Of(WM_CLOSE).size(), 1u);
  EXPECT_TRUE(Commands().empty());
}

TEST(ClipboardTest, TextComesAsCp932UpToTheFirstZero) {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setText(QString::fromUtf8("銀行 \r\n"));
  ClipboardText got = WinQueryClipboardText();
  EXPECT_EQ(got.Status, ClipboardStatus::Text);
  EXPECT_EQ(got.Bytes, Sjis("銀行") + " \r\n");

  clipboard->setText(QString::fromUtf8("ab") + QChar(0) + QStringLiteral("cd"));
  EXPECT_EQ(WinQueryClipboardText().Bytes, "ab");

  clipboard->setText(QString::fromUtf8("a한"));
  got = WinQueryClipboardText();
  EXPECT_EQ(got.Status, ClipboardStatus::NotCp932);
  EXPECT_EQ(got.Bytes, "a");
  EXPECT_EQ(got.Refused, U'\uD55C');

  clipboard->clear();
  EXPECT_EQ(WinQueryClipboardText().Status, ClipboardStatus::NoText);
}

}  // namespace
}  // namespace quildo::pm
