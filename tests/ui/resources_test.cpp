// The program's own texts and templates hold exactly the CP932 bytes and
// the figures they are meant to.

#include <gtest/gtest.h>

#include "app/project_version.h"
#include "ui/ui_resources.h"

namespace quildo::ui::resources {
namespace {

// Compares the resource lookups GetText, FindDialog and FindMenu with expected values written out
// in the tests, so a changed text, position, style bit or id fails here. Text that is not ASCII
// goes through Bytes, which takes ints because values such as 0x8C do not fit a signed char, and
// casts each one to a single char. The expected bytes therefore do not depend on the encoding of
// this source. The tests share no state and need no window, and each lookup is checked for null
// before its result is first used.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (const int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Resources, TextsAreTheirCp932Bytes) {
  // 検索 and 詳細, the action button's labels.
  EXPECT_EQ(GetText(TextId::SearchLabel), Bytes({0x8C, 0x9F, 0x8D, 0xF5}));
  EXPECT_EQ(GetText(TextId::DetailsLabel), Bytes({0x8F, 0xDA, 0x8D, 0xD7}));
  // QUILDO起動条件
  EXPECT_EQ(GetText(TextId::StartupTitle), "QUILDO" + Bytes({0x8B, 0x4E, 0x93, 0xAE, 0x8F, 0xF0, 0x8C, 0x8F}));
  // The notice's two lines are joined by CR LF; (涙) keeps its ASCII parentheses.
  const std::string_view notice = GetText(TextId::NoConfigText);
  EXPECT_NE(notice.find("\r\n"), std::string_view::npos);
  // The last four bytes are one ASCII parenthesis, one two-byte character and one ASCII
  // parenthesis, 1 + 2 + 1. Full-width parentheses would take two bytes each and fail the
  // comparison.
  EXPECT_EQ(GetText(TextId::LookupStuckText).substr(GetText(TextId::LookupStuckText).size() - 4),
            "(" + Bytes({0x97, 0xDC}) + ")");
  const std::string_view noDictionary = GetText(TextId::NoDictionaryText);
  // The line break before the name and the blank after it are part of the search, so the name has
  // to begin a line of the notice.
  EXPECT_NE(noDictionary.find("\r\nGANVIX12.EXE "), std::string_view::npos);
}

TEST(Resources, MainDialogTemplate) {
  const pm::DialogTemplate* d = FindDialog(100);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Title, "QUILDO 2.2");
  EXPECT_EQ((std::vector<int>{d->X, d->Y, d->Cx, d->Cy}), (std::vector<int>{108, 43, 200, 96}));
  EXPECT_EQ(d->Frame, pm::kFrameTitleBar | pm::kFrameSysMenu | pm::kFrameMinButton | pm::kFrameSizeBorder);
  ASSERT_EQ(d->Controls.size(), 3u);
  const pm::ControlTemplate& field = d->Controls[0];
  EXPECT_EQ(field.Kind, pm::ControlKind::EntryField);
  EXPECT_EQ((std::vector<int>{field.Id, field.X, field.Y, field.Cx, field.Cy}),
            (std::vector<int>{101, 5, 66, 158, 10}));
  EXPECT_EQ(field.Style, pm::kStyleMargin | pm::kStyleAutoScroll | pm::kStyleTabStop | pm::kStyleGroup);
  const pm::ControlTemplate& button = d->Controls[1];
  EXPECT_EQ((std::vector<int>{button.Id, button.X, button.Y, button.Cx, button.Cy}),
            (std::vector<int>{1, 168, 67, 30, 10}));
  EXPECT_EQ(button.Style, pm::kStyleDefault | pm::kStyleTabStop);
  EXPECT_EQ(button.Text, GetText(TextId::SearchLabel));
  const pm::ControlTemplate& pane = d->Controls[2];
  EXPECT_EQ(pane.Kind, pm::ControlKind::MultiLineEdit);
  EXPECT_EQ((std::vector<int>{pane.Id, pane.X, pane.Y, pane.Cx, pane.Cy}), (std::vector<int>{102, 3, 2, 195, 59}));
  EXPECT_EQ(pane.Style,
            pm::kStyleReadOnly | pm::kStyleWordWrap | pm::kStyleVScroll | pm::kStyleBorder | pm::kStyleTabStop);
  EXPECT_EQ(FindDialog(999), nullptr);
}

// Every dialog's frame and the controls' ids, kinds and boxes, as the
// templates give them.
TEST(Resources, DialogTemplates) {
  using K = pm::ControlKind;
  struct Control {
    int id;
    K kind;
    std::vector<int> box;
  };
  struct Case {
    int id;
    std::vector<int> box;
    std::uint32_t frame;
    std::vector<Control> controls;
  };
  const std::uint32_t titled = pm::kFrameTitleBar | pm::kFrameSysMenu;
  const std::vector<Case> cases = {
      {103,
       {109, 43, 165, 40},
       titled | pm::kFrameDialogBorder,
       {{104, K::EntryField, {5, 20, 155, 10}},
        {1, K::PushButton, {5, 2, 30, 10}},
        {2, K::PushButton, {40, 2, 30, 10}},
        {108, K::CheckBox, {80, 2, 80, 10}}}},
      {105,
       {108, 43, 200, 96},
       titled | pm::kFrameMinButton | pm::kFrameSizeBorder,
       {{106, K::MultiLineEdit, {3, 15, 193, 75}},
        {1, K::PushButton, {5, 2, 30, 10}},
        {107, K::StaticText, {40, 2, 155, 10}}}},
      {200,
       {109, 73, 150, 84},
       pm::kFrameDialogBorder,
       {{201, K::CheckBox, {10, 44, 78, 10}},
        {202, K::CheckBox, {10, 30, 135, 10}},
        {203, K::CheckBox, {10, 58, 135, 10}},
        {1, K::PushButton, {60, 10, 30, 10}}}},
      {300,
       {109, 20, 195, 137},
       titled | pm::kFrameSizeBorder,
       {{308, K::StaticText, {3, 126, 189, 10}},
        {0, K::StaticText, {3, 115, 40, 10}},
        {305, K::StaticText, {30, 115, 162, 10}},
        {302, K::EntryField, {3, 103, 189, 12}},
        {0, K::StaticText, {3, 92, 40, 9}},
        {306, K::StaticText, {30, 92, 162, 9}},
        {303, K::MultiLineEdit, {3, 59, 189, 33}},
        {0, K::StaticText, {3, 47, 40, 10}},
        {307, K::StaticText, {30, 47, 162, 10}},
        {304, K::MultiLineEdit, {3, 14, 189, 33}},
        {1, K::PushButton, {3, 0, 40, 12}},
        {2, K::PushButton, {59, 0, 40, 12}}}},
      {400,
       {109, 58, 183, 75},
       titled | pm::kFrameSizeBorder,
       {{401, K::MultiLineEdit, {6, 17, 172, 49}}, {1, K::PushButton, {72, 4, 40, 9}}}},
      {500,
       {109, 59, 102, 82},
       pm::kFrameDialogBorder,
       {{0, K::StaticText, {4, 63, 95, 11}},
        {0, K::StaticText, {4, 51, 95, 11}},
        {0, K::StaticText, {4, 39, 95, 11}},
        {0, K::StaticText, {4, 27, 95, 11}},
        {0, K::StaticText, {4, 15, 95, 11}},
        {1, K::PushButton, {31, 2, 40, 10}}}},
  };
  for (const Case& c : cases) {
    const pm::DialogTemplate* d = FindDialog(static_cast<std::uint16_t>(c.id));
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ((std::vector<int>{d->X, d->Y, d->Cx, d->Cy}), c.box) << c.id;
    EXPECT_EQ(d->Frame, c.frame) << c.id;
    ASSERT_EQ(d->Controls.size(), c.controls.size()) << c.id;
    for (std::size_t i = 0; i < c.controls.size(); ++i) {
      const pm::ControlTemplate& t = d->Controls[i];
      EXPECT_EQ(t.Id, c.controls[i].id) << c.id << "/" << i;
      EXPECT_EQ(t.Kind, c.controls[i].kind) << c.id << "/" << i;
      EXPECT_EQ((std::vector<int>{t.X, t.Y, t.Cx, t.Cy}), c.controls[i].box) << c.id << "/" << i;
    }
  }
  EXPECT_EQ(FindDialog(500)->Controls[0].Text, "QUILDO 2.1");
  // Linux/Qt 版 and the version of this build.
  EXPECT_EQ(FindDialog(500)->Controls[3].Text,
            "Linux/Qt " + Bytes({0x94, 0xC5}) + " " + std::string(app::kProjectVersion));
  EXPECT_EQ(FindDialog(200)->Controls[0].Style, pm::kStyleAutoCheckBox);
  EXPECT_EQ(FindDialog(103)->Controls[3].Style, pm::kStyleAutoCheckBox);
}

TEST(Resources, MainMenu) {
  const pm::MenuTemplate* m = FindMenu(100);
  ASSERT_NE(m, nullptr);
  std::vector<int> ids;
  for (const pm::MenuItem& item : m->Items) {
    ids.push_back(item.Id);
    for (const pm::MenuItem& sub : item.Items) ids.push_back(sub.Id);
  }
  EXPECT_EQ(ids, (std::vector<int>{200, 201, 32772, 300, 301, 302, 303, 304, 305, 306, 400, 401,
                                   402, 403, 500,   600, 700, 701, 702, 703, 704, 705, 706}));
  EXPECT_EQ(m->Items[0].Kind, pm::MenuItemKind::Submenu);
  EXPECT_EQ(m->Items[0].Items[1].Kind, pm::MenuItemKind::SystemClose);
  // 訳語検索 TAB ^T
  EXPECT_EQ(m->Items[0].Items[0].Text, Bytes({0x96, 0xF3, 0x8C, 0xEA, 0x8C, 0x9F, 0x8D, 0xF5}) + "\t^T");
  EXPECT_EQ(m->Items[3].Kind, pm::MenuItemKind::Command);
}

}  // namespace
}  // namespace quildo::ui::resources
