#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "pm/dialogs.h"
#include "pm/hooks.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "pm_environment.h"

namespace quildo::pm {
namespace {

using testing::Ctl;
using testing::Sjis;

constexpr std::uint16_t kTemplate = 103;
constexpr std::uint16_t kField = 104;

// The field is the first tab stop and the OK button carries the default style; the tests on the
// first focus and on Enter rely on this.
DialogTemplate Search() {
  DialogTemplate t{kTemplate, 109, 43, 165, 40, kFrameTitleBar | kFrameSysMenu, Sjis("訳語検索"), {}};
  t.Controls = {Ctl(ControlKind::EntryField, kField, 5, 20, 155, 10, kStyleTabStop | kStyleMargin),
                Ctl(ControlKind::PushButton, DID_OK, 5, 2, 30, 10, kStyleDefault | kStyleTabStop, Sjis("検索")),
                Ctl(ControlKind::PushButton, DID_CANCEL, 40, 2, 30, 10, kStyleTabStop, Sjis("中止"))};
  return t;
}

QWidget* WidgetOf(HWND window) { return FindWindow(window)->Widget(); }

using DialogTest = testing::PmTest;

TEST_F(DialogTest, ModalRunEndsWithTheDismissResultAndInitGetsTheParameter) {
  testing::Recorder recorder;
  // The hook gets the template's id and the open dialog. Its dismiss result, 7, is what WinDlgBox
  // must return.
  SetDialogHook([](std::uint16_t id, HWND dialog) {
    EXPECT_EQ(id, kTemplate);
    EXPECT_EQ(WinQueryWindowText(dialog), Sjis("訳語検索"));
    WinDismissDlg(dialog, 7);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, recorder.Proc(), Search(), 42), 7);
  const auto init = recorder.Of(WM_INITDLG);
  ASSERT_EQ(init.size(), 1u);
  // The last argument of WinDlgBox, 42, reaches the procedure as the second parameter of
  // WM_INITDLG.
  EXPECT_EQ(init[0].Mp2, 42);
}

TEST_F(DialogTest, HookTypesAndPressesTheDefaultButtonWithEnter) {
  std::string seen;
  testing::Recorder recorder;
  recorder.React = [&seen](const testing::Message& m) -> std::optional<MRESULT> {
    // The field is read while the command is being handled, before the default handling ends the
    // dialog.
    if (m.Id == WM_COMMAND && Short1FromMp(m.Mp1) == DID_OK) seen = WinQueryDlgItemText(m.Window, kField, 255);
    return std::nullopt;  // default handling dismisses with the command id
  };
  SetDialogHook([](std::uint16_t, HWND dialog) {
    testing::Type(WidgetOf(WinWindowFromID(dialog, kField)), QString::fromUtf8("犬"));
    // Enter goes to the field, not to the button, yet the command must name a push button as its
    // source.
    QTest::keyClick(WidgetOf(WinWindowFromID(dialog, kField)), Qt::Key_Return);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, recorder.Proc(), Search(), 0), DID_OK);
  EXPECT_EQ(seen, Sjis("犬"));
  const auto commands = recorder.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(Short1FromMp(commands[0].Mp2), CMDSRC_PUSHBUTTON);
}

TEST_F(DialogTest, EscReachesTheProcedureAsWmCharThenCancels) {
  testing::Recorder recorder;
  SetDialogHook(
      [](std::uint16_t, HWND dialog) { QTest::keyClick(WidgetOf(WinWindowFromID(dialog, kField)), Qt::Key_Escape); });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, recorder.Proc(), Search(), 0), DID_CANCEL);
  const auto chars = recorder.Of(WM_CHAR);
  ASSERT_GE(chars.size(), 1u);
  EXPECT_EQ(Short1FromMp(chars[0].Mp1) & (KC_VIRTUALKEY | KC_KEYUP), KC_VIRTUALKEY);
  EXPECT_EQ(Short2FromMp(chars[0].Mp2), VK_ESC);
  EXPECT_EQ(Short1FromMp(recorder.Of(WM_COMMAND).at(0).Mp1), DID_CANCEL);
}

TEST_F(DialogTest, ADialogThatIgnoresCancelStaysOpenOnEsc) {
  testing::Recorder recorder;
  recorder.React = [](const testing::Message& m) -> std::optional<MRESULT> {
    // Answering 0 keeps the message from the default handling, which would dismiss the dialog with
    // DID_CANCEL.
    if (m.Id == WM_COMMAND && Short1FromMp(m.Mp1) == DID_CANCEL) return 0;  // ignored, as dialog 200 does
    return std::nullopt;
  };
  bool openAfterEsc = false;
  SetDialogHook([&openAfterEsc](std::uint16_t, HWND dialog) {
    QTest::keyClick(WidgetOf(dialog), Qt::Key_Escape);
    // Must be read inside the hook, between Esc and the click that ends the dialog.
    openAfterEsc = WidgetOf(dialog)->isVisible();
    // The hook still has to end the dialog, or the run would give DID_ERROR in place of DID_OK.
    QTest::mouseClick(dynamic_cast<QPushButton*>(WidgetOf(WinWindowFromID(dialog, DID_OK))), Qt::LeftButton);
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, recorder.Proc(), Search(), 0), DID_OK);
  EXPECT_TRUE(openAfterEsc);
}

TEST_F(DialogTest, ClosingTheFrameGivesWmCloseThenCancel) {
  testing::Recorder recorder;
  // Closing the Qt widget must take the same way as a close from the system: one WM_CLOSE, which
  // the default handling turns into a cancel.
  SetDialogHook([](std::uint16_t, HWND dialog) { WidgetOf(dialog)->close(); });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, recorder.Proc(), Search(), 0), DID_CANCEL);
  EXPECT_EQ(recorder.Of(WM_CLOSE).size(), 1u);
}

TEST_F(DialogTest, AModalDialogTheHookLeavesOpenEndsWithAnError) {
  // With the hook returning and the dialog still open, nobody is left to end it. The run then
  // gives up with DID_ERROR, so a hook that forgets to dismiss fails its test and does not hang
  // it.
  SetDialogHook([](std::uint16_t, HWND) {});
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, nullptr, Search(), 0), DID_ERROR);
}

TEST_F(DialogTest, FocusGoesToTheFirstTabStopUnlessInitTookIt) {
  testing::Recorder recorder;
  const HWND dialog = Keep(WinLoadDlg(HWND_DESKTOP, recorder.Proc(), Search(), 0));
  testing::Flush();
  // The first parameter of WM_INITDLG names the control that is to get the focus if the procedure
  // does not set it.
  EXPECT_EQ(recorder.Of(WM_INITDLG).at(0).Mp1, static_cast<MPARAM>(WinWindowFromID(dialog, kField)));
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(WinWindowFromID(dialog, kField)));

  testing::Recorder taking;
  // The procedure sets the focus itself and answers 1 to say so. The first dialog left the message
  // to the default handling, and its focus went to the field.
  taking.React = [](const testing::Message& m) -> std::optional<MRESULT> {
    if (m.Id != WM_INITDLG) return std::nullopt;
    WinSetFocus(WinWindowFromID(m.Window, DID_CANCEL));
    return 1;
  };
  const HWND second = Keep(WinLoadDlg(HWND_DESKTOP, taking.Proc(), Search(), 0));
  testing::Flush();
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(WinWindowFromID(second, DID_CANCEL)));
}

// A field that the dialog fills as it opens, such as the word dialog's word,
// has its text selected, so that what the user types replaces it.
TEST_F(DialogTest, TheFirstFieldsTextIsSelectedAsTheDialogOpens) {
  testing::Recorder filling;
  filling.React = [](const testing::Message& m) -> std::optional<MRESULT> {
    // Only sets the text; the message still goes on to the default handling, so the dialog places
    // the focus itself.
    if (m.Id == WM_INITDLG) WinSetDlgItemText(m.Window, kField, "bank");
    return std::nullopt;
  };
  const HWND dialog = Keep(WinLoadDlg(HWND_DESKTOP, filling.Proc(), Search(), 0));
  // Makes this the active window, as QApplication::focusWidget() below looks for the focus in the
  // whole program.
  WidgetOf(dialog)->activateWindow();
  testing::Flush();
  // Without the selection the field would end up with both words and not with "zebra" alone.
  testing::Type(QApplication::focusWidget(), QStringLiteral("zebra"));
  EXPECT_EQ(WinQueryDlgItemText(dialog, kField, 255), "zebra");
}

// As the word dialog: only the first field has a tab stop, yet Tab reaches
// every control but the static texts, and never goes into a text.
TEST_F(DialogTest, TabAndShiftTabWalkTheControlsInTemplateOrder) {
  // The static texts share id 0 and are never looked up by it. Field 302 alone has kStyleTabStop,
  // so the walk can't rest on that style.
  DialogTemplate t{300, 109, 20, 195, 126, kFrameTitleBar | kFrameSysMenu | kFrameSizeBorder, "", {}};
  t.Controls = {Ctl(ControlKind::StaticText, 0, 3, 115, 40, 10, 0, Sjis("単語")),
                Ctl(ControlKind::EntryField, 302, 3, 103, 189, 12, kStyleMargin | kStyleTabStop),
                Ctl(ControlKind::StaticText, 0, 3, 92, 40, 9, 0, Sjis("意味")),
                Ctl(ControlKind::MultiLineEdit, 303, 3, 59, 189, 33, kStyleWordWrap | kStyleBorder),
                Ctl(ControlKind::StaticText, 0, 3, 47, 40, 10, 0, Sjis("用例")),
                Ctl(ControlKind::MultiLineEdit, 304, 3, 14, 189, 33, kStyleWordWrap | kStyleBorder),
                Ctl(ControlKind::PushButton, DID_OK, 3, 0, 40, 12, kStyleDefault, Sjis("了解")),
                Ctl(ControlKind::PushButton, DID_CANCEL, 59, 0, 40, 12, 0, Sjis("中止"))};
  testing::Recorder recorder;
  const HWND dialog = Keep(WinLoadDlg(HWND_DESKTOP, recorder.Proc(), t, 0));
  WidgetOf(dialog)->activateWindow();
  testing::Flush();
  // The focused widget may lie inside a control's widget, so this climbs the parents to the first
  // WindowObject. It gives -1 when there is none.
  auto focusId = [] {
    const WindowObject* focused = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && focused == nullptr; w = w->parentWidget()) {
      focused = dynamic_cast<const WindowObject*>(w);
    }
    return focused == nullptr ? -1 : static_cast<int>(focused->Id());
  };
  std::vector<int> reached{focusId()};
  // Each round types into the focused control and then presses Tab: "w" into 302, "m" into 303,
  // "e" into 304, nothing into the two buttons. The fifth Tab wraps from DID_CANCEL to 302, and
  // Shift+Tab then goes back over the same edge.
  for (const char* word : {"w", "m", "e", "", ""}) {
    testing::Type(QApplication::focusWidget(), QString::fromUtf8(word));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached.push_back(focusId());
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  reached.push_back(focusId());
  EXPECT_EQ(reached, (std::vector<int>{302, 303, 304, DID_OK, DID_CANCEL, 302, DID_CANCEL}));
  EXPECT_EQ(WinQueryDlgItemText(dialog, 302, 255), "w");
  // An exact match, because a multi-line edit that took Tab as input would hold a tab character
  // behind the "m".
  EXPECT_EQ(WinQueryDlgItemText(dialog, 303, 255), "m");
  EXPECT_EQ(WinQueryDlgItemText(dialog, 304, 255), "e");
}

TEST_F(DialogTest, DismissDuringInitMeansNoWindow) {
  testing::Recorder recorder;
  recorder.React = [](const testing::Message& m) -> std::optional<MRESULT> {
    if (m.Id == WM_INITDLG) WinDismissDlg(m.Window, 0);
    return std::nullopt;
  };
  // No Keep here, since the null handle leaves nothing to destroy.
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, recorder.Proc(), Search(), 0), kNullHandle);
}

TEST_F(DialogTest, MessageBoxHookSeesEveryBoxWithItsBytes) {
  std::vector<MessageBoxCall> calls;
  // The hook's answer stands for the button the user would press and becomes the result of
  // WinMessageBox.
  SetMessageBoxHook([&calls](const MessageBoxCall& call) {
    calls.push_back(call);
    return MBID_OK;
  });
  const HWND owner = Keep(WinLoadDlg(HWND_DESKTOP, nullptr, Search(), 0));
  const std::string text = Sjis("初期設定ファイルがないよぉ") + "\r\n" + Sjis("勝手に起動するよ");
  EXPECT_EQ(WinMessageBox(owner, text, Sjis("QUILDO起動条件"), 1, MB_OK), MBID_OK);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Owner, owner);
  EXPECT_EQ(calls[0].Text, text);
  EXPECT_EQ(calls[0].Title, Sjis("QUILDO起動条件"));
  EXPECT_EQ(calls[0].Id, 1);
  EXPECT_EQ(calls[0].Style, MB_OK);
}

TEST_F(DialogTest, TimerDeliversItsIdAndRestartsWhenStartedAgain) {
  testing::Recorder recorder;
  const HWND dialog = Keep(WinLoadDlg(HWND_DESKTOP, recorder.Proc(), Search(), 0));
  ASSERT_EQ(WinStartTimer(dialog, 1, 10), 1);
  // Starting the same id again must restart the one timer, not add a second. The stops below
  // confirm it: the first succeeds and the next finds nothing.
  ASSERT_EQ(WinStartTimer(dialog, 1, 10), 1);
  // Waits for at most 200 times 5 ms, about a second, and leaves as soon as a tick is recorded, so
  // a slow machine does not fail the test.
  for (int i = 0; i < 200 && recorder.Of(WM_TIMER).empty(); ++i) QTest::qWait(5);
  ASSERT_FALSE(recorder.Of(WM_TIMER).empty());
  EXPECT_EQ(recorder.Of(WM_TIMER)[0].Mp1, 1);
  EXPECT_TRUE(WinStopTimer(dialog, 1));
  EXPECT_FALSE(WinStopTimer(dialog, 1));
  recorder.Clear();
  // Long enough for about four ticks of 10 ms, had the timer kept running.
  QTest::qWait(40);
  EXPECT_TRUE(recorder.Of(WM_TIMER).empty());
}

}  // namespace
}  // namespace quildo::pm
