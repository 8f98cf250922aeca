#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "pm/dialogs.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "pm_environment.h"

namespace quildo::pm {
namespace {

using testing::Ctl;
using testing::Sjis;

constexpr std::uint16_t kPane = 102;
constexpr std::uint16_t kEditable = 303;
constexpr std::uint16_t kBox = 201;
constexpr std::uint16_t kManualBox = 202;
constexpr std::uint16_t kLabel = 210;

class ControlsTest : public testing::FrameTest {
 protected:
  // The two edits differ in kStyleReadOnly and the two check boxes in kStyleAutoCheckBox, so each
  // pair shows what its style changes.
  void SetUp() override {
    DialogTemplate t{100, 10, 10, 200, 120, kFrameTitleBar, "controls", {}};
    t.Controls = {
        Ctl(ControlKind::MultiLineEdit, kPane, 3, 60, 195, 59,
            kStyleReadOnly | kStyleWordWrap | kStyleVScroll | kStyleBorder | kStyleTabStop),
        Ctl(ControlKind::MultiLineEdit, kEditable, 3, 30, 189, 25, kStyleWordWrap | kStyleTabStop),
        Ctl(ControlKind::CheckBox, kBox, 10, 15, 78, 10, kStyleAutoCheckBox | kStyleTabStop, Sjis("インクリメンタル")),
        Ctl(ControlKind::CheckBox, kManualBox, 100, 15, 78, 10, kStyleTabStop, "manual"),
        Ctl(ControlKind::StaticText, kLabel, 3, 2, 40, 10, kStyleCentered, Sjis("単語"))};
    LoadFrame(t);
    // Drops the messages of opening the frame; the focus test counts exactly one WM_CONTROL and
    // would otherwise depend on them.
    Settle();
  }

  // Gives null when the control's widget is not a W, so W must match the control's kind in the
  // template.
  template <typename W>
  W* Widget(std::uint16_t id) {
    return dynamic_cast<W*>(FindWindow(WinWindowFromID(frame_, id))->Widget());
  }
  // The buffer is announced first and read by the second message, so both must come in this order
  // while the string is alive. point is read as the place to insert and written back as the place
  // after the inserted bytes; the result is the number of bytes taken.
  MRESULT Import(std::uint16_t id, std::string& buffer, std::int32_t* point, std::size_t count) {
    WinSendDlgItemMsg(frame_, id, MLM_SETIMPORTEXPORT, reinterpret_cast<MPARAM>(buffer.data()),
                      static_cast<MPARAM>(buffer.size()));
    return WinSendDlgItemMsg(frame_, id, MLM_IMPORT, reinterpret_cast<MPARAM>(point), static_cast<MPARAM>(count));
  }
  // Places the cursor by Qt's count and reads it back by the message's count, so that a test can
  // compare the two.
  MRESULT CursorAt(int qtPosition) {
    auto* pane = Widget<QPlainTextEdit>(kPane);
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(qtPosition);
    pane->setTextCursor(cursor);
    return WinSendDlgItemMsg(frame_, kPane, MLM_QUERYSEL, MLFQS_CURSORSEL, 0);
  }
};

TEST_F(ControlsTest, ImportPutsBytesInAndMovesTheInsertionPoint) {
  // The list text of two entries: "*cat ネコ" CR LF " catalog 目録" CR LF.
  std::string list = "*cat " + Sjis("ネコ") + "\r\n catalog " + Sjis("目録") + "\r\n";
  // 5 + 4 + 2 bytes for the first line and 9 + 4 + 2 for the second, as each Japanese character
  // takes two bytes.
  ASSERT_EQ(list.size(), 26u);
  std::int32_t point = 0;
  EXPECT_EQ(Import(kPane, list, &point, list.size()), 26);
  EXPECT_EQ(point, 26);
  EXPECT_EQ(WinQueryDlgItemText(frame_, kPane, 4096), list);
  EXPECT_EQ(Widget<QPlainTextEdit>(kPane)->toPlainText(), QString::fromUtf8("*cat ネコ\n catalog 目録\n"));

  // Emptied, the pane takes the next import at its end, whatever the point.
  WinSetDlgItemText(frame_, kPane, "");
  std::string next = "abc";
  // point still holds 26 here, far past the end of the emptied text. The import lands at offset 0
  // and point comes back as 3.
  EXPECT_EQ(Import(kPane, next, &point, 3), 3);
  EXPECT_EQ(WinQueryDlgItemText(frame_, kPane, 4096), "abc");
  EXPECT_EQ(point, 3);
}

TEST_F(ControlsTest, ImportAtAPointInsideTheTextAndNeverPastTheBuffer) {
  WinSetDlgItemText(frame_, kPane, Sjis("猫") + "\r\nz");
  std::string buffer = "XYlong";
  std::int32_t point = 4;  // after the line end
  // Offset 4 is the two bytes of 猫 plus CR LF. The count of 2 takes only "XY" from the six bytes
  // in the buffer, and point moves on to 6.
  EXPECT_EQ(Import(kPane, buffer, &point, 2), 2);
  EXPECT_EQ(WinQueryDlgItemText(frame_, kPane, 4096), Sjis("猫") + "\r\nXYz");
  EXPECT_EQ(point, 6);
  std::string small = "Q";
  std::int32_t end = 100;
  // Both arguments are too large: the count of 50 is cut to the one byte that the buffer holds,
  // and point 100 in a text of 7 bytes means its end.
  EXPECT_EQ(Import(kPane, small, &end, 50), 1);
  EXPECT_EQ(WinQueryDlgItemText(frame_, kPane, 4096), Sjis("猫") + "\r\nXYzQ");
}

// The bold characters of each line of the pane.
QStringList BoldOfEachLine(const QPlainTextEdit* pane) {
  QStringList lines;
  for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
    QString bold;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().fontWeight() >= QFont::Bold) bold += it.fragment().text();
    }
    lines << bold;
  }
  return lines;
}

// The runs' bytes are bold, the text is as without them; a run past the
// buffer stops at its end, and the import after is plain again.
TEST_F(ControlsTest, ImportSetsTheBoldRunsOnceAndKeepsTheText) {
  std::string list = "*cat " + Sjis("ネコ") + "\r\n catalog " + Sjis("目録") + "\r\n";
  const TextRun runs[] = {{1, 3}, {12, 7}, {22, 100}};
  WinSendDlgItemMsg(frame_, kPane, MLM_SETIMPORTBOLD, reinterpret_cast<MPARAM>(runs), 3);
  std::int32_t point = 0;
  EXPECT_EQ(Import(kPane, list, &point, list.size()), 26);
  EXPECT_EQ(WinQueryDlgItemText(frame_, kPane, 4096), list);
  auto* pane = Widget<QPlainTextEdit>(kPane);
  EXPECT_EQ(BoldOfEachLine(pane), QStringList({"cat", QString::fromUtf8("catalog録"), ""}));
  std::string more = "dog\r\n";
  EXPECT_EQ(Import(kPane, more, &point, more.size()), 5);
  EXPECT_EQ(BoldOfEachLine(pane), QStringList({"cat", QString::fromUtf8("catalog録"), "", ""}));
}

TEST_F(ControlsTest, CursorIsAByteOffsetWithTwoBytesPerLineEndAndDoubleByteCharacter) {
  std::string list = "*cat " + Sjis("ネコ") + "\r\n catalog " + Sjis("目録") + "\r\n";
  std::int32_t point = 0;
  Import(kPane, list, &point, list.size());
  // Pairs a Qt position with the byte offset expected for it. Position 6 is behind ネ, so 5 + 2 =
  // 7; position 8 is behind the first line end, so 5 + 4 + 2 = 11; position 20 is the end of the
  // text, at 26.
  struct Case {
    int Qt;
    MRESULT Bytes;
  };
  // Qt counts the line end as one position and ネ as one.
  for (const Case c : {Case{0, 0}, Case{5, 5}, Case{6, 7}, Case{7, 9}, Case{8, 11}, Case{9, 12}, Case{20, 26}}) {
    EXPECT_EQ(CursorAt(c.Qt), c.Bytes) << "Qt position " << c.Qt;
  }
}

TEST_F(ControlsTest, MultiLineEditNotifiesFocusAndRefusesTextCp932CannotHold) {
  WinSetFocus(WinWindowFromID(frame_, kEditable));
  testing::Flush();
  ASSERT_EQ(recorder_.Of(WM_CONTROL).size(), 1u);
  // Mp1 carries the notification code in its upper half and the control's id in its lower half.
  EXPECT_EQ(recorder_.Of(WM_CONTROL)[0].Mp1, (MPARAM{MLN_SETFOCUS} << 16) | kEditable);
  auto* edit = Widget<QPlainTextEdit>(kEditable);
  // 한 has no CP932 code, so its key press must leave no trace, while 犬 before it and the line end
  // after it stay.
  testing::Type(edit, QString::fromUtf8("犬한"));
  QTest::keyClick(edit, Qt::Key_Return);
  testing::Type(edit, QStringLiteral("b"));
  EXPECT_EQ(WinQueryDlgItemText(frame_, kEditable, 255), Sjis("犬") + "\r\nb");
}

// With a limit, what is typed or pasted is kept as far as it fits, a line
// end taking its CR LF, and the owner is told what was left out.
TEST_F(ControlsTest, MultiLineEditKeepsWhatFitsItsLimitAndTellsWhatItRefused) {
  auto* edit = Widget<QPlainTextEdit>(kEditable);
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kEditable, MLM_SETTEXTLIMIT, 6, 0), 1);
  WinSetDlgItemText(frame_, kEditable, "");
  recorder_.Clear();
  testing::Type(edit, QString::fromUtf8("犬한"));
  testing::Flush();
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kEditable, EM_QUERYREFUSAL, 0, 0), 0xD55C);
  const auto refusals = [&] {
    const std::vector<testing::Message> notices = recorder_.Of(WM_CONTROL);
    return std::count_if(notices.begin(), notices.end(),
                         [](const auto& m) { return m.Mp1 == ((MPARAM{MLN_REFUSED} << 16) | kEditable); });
  };
  EXPECT_EQ(refusals(), 1);
  QApplication::clipboard()->setText(QStringLiteral("a\rbc"));
  edit->paste();
  testing::Flush();
  EXPECT_EQ(WinQueryDlgItemText(frame_, kEditable, 255), Sjis("犬") + "a\r\nb");
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kEditable, EM_QUERYREFUSAL, 0, 0), kRefusedAtLimit);
  EXPECT_EQ(refusals(), 2);
}

TEST_F(ControlsTest, ReadOnlyPaneKeepsItsText) {
  WinSetDlgItemText(frame_, kPane, "list");
  testing::Type(Widget<QPlainTextEdit>(kPane), QStringLiteral("x"));
  EXPECT_EQ(WinQueryDlgItemText(frame_, kPane, 255), "list");
}

// Qt's own texts are Japanese like the program's: the context menus of the
// pane and of an editable text.
TEST_F(ControlsTest, TheContextMenusAreJapanese) {
  for (const std::uint16_t id : {kPane, kEditable}) {
    SCOPED_TRACE(id);
    WinSetDlgItemText(frame_, id, "text");
    auto* edit = Widget<QPlainTextEdit>(id);
    edit->selectAll();
    // Qt hands the new menu to the caller, who has to delete it.
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
      // Qt appends the shortcut behind a tab. It must go, because the "trl" of "Ctrl+C" would fail
      // the check for Latin letters below.
      if (!action->isSeparator()) texts.push_back(action->text().section(QChar('\t'), 0, 0));  // no key
    }
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.contains(QString::fromUtf8("コピー(&C)"))) << texts.join(" ").toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("すべてを選択"))) << texts.join(" ").toStdString();
    for (const QString& text : texts) {
      // Two small Latin letters in a row betray an untranslated text; the single capital of a
      // mnemonic such as (&C) passes.
      EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[a-z]{2}")))) << text.toStdString();
    }
  }
}

TEST_F(ControlsTest, CheckBoxStateIsSetAndQueried) {
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kBox, BM_QUERYCHECK, 0, 0), 0);
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kBox, BM_SETCHECK, 1, 0), 0);
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kBox, BM_QUERYCHECK, 0, 0), 1);
  // The box was set to 1 just above, so the automatic style turns this click into 0.
  QTest::mouseClick(Widget<QCheckBox>(kBox), Qt::LeftButton);
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kBox, BM_QUERYCHECK, 0, 0), 0);
  // Without the automatic style a click leaves the state to the owner.
  QTest::mouseClick(Widget<QCheckBox>(kManualBox), Qt::LeftButton);
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kManualBox, BM_QUERYCHECK, 0, 0), 0);
  EXPECT_EQ(WinQueryDlgItemText(frame_, kBox, 255), Sjis("インクリメンタル"));
}

TEST_F(ControlsTest, StaticTextShowsItsTemplateText) {
  auto* label = Widget<QLabel>(kLabel);
  EXPECT_EQ(label->text(), QString::fromUtf8("単語"));
  // Tests one flag only, since Qt's alignment may hold a vertical flag as well.
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
  WinSetDlgItemText(frame_, kLabel, Sjis("意味"));
  EXPECT_EQ(WinQueryDlgItemText(frame_, kLabel, 255), Sjis("意味"));
}

}  // namespace
}  // namespace quildo::pm
