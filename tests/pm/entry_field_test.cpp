#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "pm/dialogs.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "pm_environment.h"

namespace quildo::pm {
namespace {

using testing::Ctl;
using testing::Sjis;

constexpr std::uint16_t kField = 101;
constexpr std::uint16_t kOther = 102;

class EntryFieldTest : public testing::FrameTest {
 protected:
  void SetUp() override {
    DialogTemplate t{7, 10, 10, 200, 60, kFrameTitleBar, "entry", {}};
    t.Controls = {Ctl(ControlKind::EntryField, kField, 5, 30, 150, 10, kStyleMargin | kStyleTabStop),
                  Ctl(ControlKind::EntryField, kOther, 5, 10, 150, 10, kStyleTabStop)};
    ASSERT_NE(LoadFrame(t), kNullHandle);
    Settle();
  }

  QLineEdit* Field() { return dynamic_cast<QLineEdit*>(FindWindow(WinWindowFromID(frame_, kField))->Widget()); }
  std::string Text() { return WinQueryDlgItemText(frame_, kField, 256); }
  std::vector<MPARAM> Notices(ULONG id = WM_CONTROL) {
    std::vector<MPARAM> codes;
    for (const auto& m : recorder_.Of(id)) codes.push_back(m.Mp1);
    return codes;
  }
};

constexpr MPARAM kChange = (MPARAM{EN_CHANGE} << 16) | kField;
constexpr MPARAM kSetFocus = (MPARAM{EN_SETFOCUS} << 16) | kField;

TEST_F(EntryFieldTest, SetTextRoundTripsBytesAndCountsAsAChangeEvenWhenEqual) {
  const std::string word = Sjis("銀行");
  ASSERT_TRUE(WinSetDlgItemText(frame_, kField, word));
  ASSERT_TRUE(WinSetDlgItemText(frame_, kField, word));
  EXPECT_EQ(Text(), word);
  EXPECT_EQ(Notices(), (std::vector<MPARAM>{kChange, kChange}));
  EXPECT_EQ(recorder_.Of(WM_CONTROL)[0].Mp2, static_cast<MPARAM>(WinWindowFromID(frame_, kField)));
}

TEST_F(EntryFieldTest, TypingNotifiesEachChange) {
  QTest::keyClicks(Field(), "ab");
  EXPECT_EQ(Text(), "ab");
  EXPECT_EQ(Notices(), (std::vector<MPARAM>{kChange, kChange}));
}

TEST_F(EntryFieldTest, RefusesTypedAndPastedCharactersOutsideCp932) {
  WinSetDlgItemText(frame_, kField, "ab");
  testing::Type(Field(), QString::fromUtf8("한"));
  QApplication::clipboard()->setText(QString::fromUtf8("x한y"));
  Field()->paste();
  EXPECT_EQ(Text(), "ab");
  QApplication::clipboard()->setText(QString::fromUtf8("猫"));
  Field()->paste();
  EXPECT_EQ(Text(), "ab" + Sjis("猫"));
}

TEST_F(EntryFieldTest, TextLimitCountsCp932Bytes) {
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kField, EM_SETTEXTLIMIT, 5, 0), 1);
  testing::Type(Field(), QString::fromUtf8("日本語"));
  EXPECT_EQ(Text(), Sjis("日本"));
  QTest::keyClicks(Field(), "ab");
  EXPECT_EQ(Text(), Sjis("日本") + "a");
  WinSetDlgItemText(frame_, kField, Sjis("ab日本"));
  EXPECT_EQ(Text(), Sjis("ab日"));
}

TEST_F(EntryFieldTest, DefaultLimitIs32Bytes) {
  WinSetDlgItemText(frame_, kField, std::string(40, 'x'));
  EXPECT_EQ(Text(), std::string(32, 'x'));
}

TEST_F(EntryFieldTest, QueryCutsToTheCallersBuffer) {
  WinSendDlgItemMsg(frame_, kField, EM_SETTEXTLIMIT, 255, 0);
  WinSetDlgItemText(frame_, kField, std::string(255, 'w'));
  EXPECT_EQ(WinQueryDlgItemText(frame_, kField, 255), std::string(254, 'w'));
  EXPECT_EQ(WinQueryDlgItemText(frame_, kField, 0), "");
}

TEST_F(EntryFieldTest, FocusNotifiesTheOwner) {
  ASSERT_TRUE(WinSetFocus(WinWindowFromID(frame_, kOther)));
  testing::Flush();
  recorder_.Clear();
  ASSERT_TRUE(WinSetFocus(WinWindowFromID(frame_, kField)));
  testing::Flush();
  EXPECT_EQ(Notices(), (std::vector<MPARAM>{kSetFocus}));
}

}  // namespace
}  // namespace quildo::pm
