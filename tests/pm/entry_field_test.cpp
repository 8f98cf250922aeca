#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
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
    // A failed load ends SetUp here, and googletest then skips the test body.
    ASSERT_NE(LoadFrame(t), kNullHandle);
    Settle();
  }

  QLineEdit* Field() { return dynamic_cast<QLineEdit*>(FindWindow(WinWindowFromID(frame_, kField))->Widget()); }
  std::string Text() { return WinQueryDlgItemText(frame_, kField, 256); }
  // Collects the first parameters in order of arrival. Each packs the notification code above the
  // control's id, the form that kChange and kSetFocus have.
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
  // The same word again changes nothing in the field but must still give a second notice.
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

constexpr MPARAM kRefused = (MPARAM{EN_REFUSED} << 16) | kField;

// Of a typed or pasted text the field keeps what CP932 holds and what fits,
// and tells its owner, after the change, what it left out.
TEST_F(EntryFieldTest, KeepsWhatCp932HoldsAndFitsAndTellsWhatItRefused) {
  WinSendDlgItemMsg(frame_, kField, EM_SETTEXTLIMIT, 8, 0);
  WinSetDlgItemText(frame_, kField, "ab");
  struct Case {
    const char* pasted;
    std::string text;
    MRESULT refused;
    std::vector<MPARAM> notices;
  };
  for (const Case& c : {Case{"x한y", "abxy", 0xD55C, {kChange, kRefused}}, Case{"한", "abxy", 0xD55C, {kRefused}},
                        Case{"猫", "abxy" + Sjis("猫"), 0xD55C, {kChange}},
                        Case{"12345", "abxy" + Sjis("猫") + "12", kRefusedAtLimit, {kChange, kRefused}}}) {
    SCOPED_TRACE(c.pasted);
    recorder_.Clear();
    QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    Field()->paste();
    testing::Flush();
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Notices(), c.notices);
    EXPECT_EQ(WinSendDlgItemMsg(frame_, kField, EM_QUERYREFUSAL, 0, 0), c.refused);  // the last refusal
  }
  recorder_.Clear();
  testing::Type(Field(), QString::fromUtf8("한"));
  testing::Flush();
  EXPECT_EQ(Notices(), (std::vector<MPARAM>{kRefused}));
}

// What an input method sends: preedit the text being composed, commit the
// text it hands over.
void Compose(QLineEdit* field, const char* preedit, const char* commit) {
  QInputMethodEvent event(QString::fromUtf8(preedit), {});
  event.setCommitString(QString::fromUtf8(commit));
  QApplication::sendEvent(field, &event);
  testing::Flush();
}

// A word being composed is no change yet, even where it took the place of
// the selected text; the owner hears of the text once the composition
// ends, as it is then.
TEST_F(EntryFieldTest, ACompositionIsOneChangeWhenItEnds) {
  struct Step {
    const char* preedit;
    const char* commit;
    std::string text;
    std::vector<MPARAM> notices;
  };
  struct Case {
    const char* name;
    bool selected;  // the field's "ab" is selected when the composition starts
    std::vector<Step> steps;
  };
  for (const Case& c : {
           Case{"committed",
                false,
                {{"た", "", "ab", {}}, {"たべ", "", "ab", {}}, {"", "食べ", "ab" + Sjis("食べ"), {kChange}}}},
           Case{"over the selection", true, {{"たべ", "", "", {}}, {"", "食べ", Sjis("食べ"), {kChange}}}},
           Case{"dropped over the selection", true, {{"たべ", "", "", {}}, {"", "", "", {kChange}}}},
           Case{
               "committed while composing on", true, {{"たべ", "", "", {}}, {"もの", "食べ", Sjis("食べ"), {kChange}}}},
       }) {
    SCOPED_TRACE(c.name);
    WinSetDlgItemText(frame_, kField, "ab");
    if (c.selected) Field()->selectAll();
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.preedit);
      recorder_.Clear();
      Compose(Field(), step.preedit, step.commit);
      EXPECT_EQ(Text(), step.text);
      EXPECT_EQ(Notices(), step.notices);
    }
    Compose(Field(), "", "");  // what a composition left over ends with the case
  }
}

TEST_F(EntryFieldTest, TextLimitCountsCp932Bytes) {
  EXPECT_EQ(WinSendDlgItemMsg(frame_, kField, EM_SETTEXTLIMIT, 5, 0), 1);
  // With a limit of 5 bytes, 日本 takes 4 and 語 would make 6, so it is refused. One byte is left,
  // which "a" fills before "b".
  testing::Type(Field(), QString::fromUtf8("日本語"));
  EXPECT_EQ(Text(), Sjis("日本"));
  QTest::keyClicks(Field(), "ab");
  EXPECT_EQ(Text(), Sjis("日本") + "a");
  // These 6 bytes are over the limit, and a cut at 5 would split 本, so the text ends after 4.
  WinSetDlgItemText(frame_, kField, Sjis("ab日本"));
  EXPECT_EQ(Text(), Sjis("ab日"));
}

TEST_F(EntryFieldTest, DefaultLimitIs32Bytes) {
  WinSetDlgItemText(frame_, kField, std::string(40, 'x'));
  EXPECT_EQ(Text(), std::string(32, 'x'));
}

TEST_F(EntryFieldTest, QueryCutsToTheCallersBuffer) {
  // The limit has to be raised first, or the field would cut the text to 32 bytes before the query
  // could.
  WinSendDlgItemMsg(frame_, kField, EM_SETTEXTLIMIT, 255, 0);
  WinSetDlgItemText(frame_, kField, std::string(255, 'w'));
  // The size counts the ending zero too, so 255 leaves room for 254 characters.
  EXPECT_EQ(WinQueryDlgItemText(frame_, kField, 255), std::string(254, 'w'));
  EXPECT_EQ(WinQueryDlgItemText(frame_, kField, 0), "");
}

TEST_F(EntryFieldTest, FocusNotifiesTheOwner) {
  // Moves the focus away first, so that the later call is a real change, and clears the notices
  // this causes.
  ASSERT_TRUE(WinSetFocus(WinWindowFromID(frame_, kOther)));
  testing::Flush();
  recorder_.Clear();
  ASSERT_TRUE(WinSetFocus(WinWindowFromID(frame_, kField)));
  testing::Flush();
  EXPECT_EQ(Notices(), (std::vector<MPARAM>{kSetFocus}));
}

}  // namespace
}  // namespace quildo::pm
