// The program's own texts and templates hold exactly the CP932 bytes and
// the figures they are meant to.

#include <gtest/gtest.h>

#include "ui/ui_resources.h"

namespace quildo::ui::resources {
namespace {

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
  EXPECT_EQ(GetText(TextId::LookupStuckText).substr(GetText(TextId::LookupStuckText).size() - 4),
            "(" + Bytes({0x97, 0xDC}) + ")");
  const std::string_view noDictionary = GetText(TextId::NoDictionaryText);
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
  EXPECT_EQ((std::vector<int>{field.Id, field.X, field.Y, field.Cx, field.Cy}), (std::vector<int>{101, 5, 66, 158, 10}));
  EXPECT_EQ(field.Style, pm::kStyleMargin | pm::kStyleAutoScroll | pm::kStyleTabStop | pm::kStyleGroup);
  const pm::ControlTemplate& button = d->Controls[1];
  EXPECT_EQ((std::vector<int>{button.Id, button.X, button.Y, button.Cx, button.Cy}),
            (std::vector<int>{1, 168, 67, 30, 10}));
  EXPECT_EQ(button.Style, pm::kStyleDefault | pm::kStyleTabStop);
  EXPECT_EQ(button.Text, GetText(TextId::SearchLabel));
  const pm::ControlTemplate& pane = d->Controls[2];
  EXPECT_EQ(pane.Kind, pm::ControlKind::MultiLineEdit);
  EXPECT_EQ((std::vector<int>{pane.Id, pane.X, pane.Y, pane.Cx, pane.Cy}), (std::vector<int>{102, 3, 2, 195, 59}));
  EXPECT_EQ(pane.Style, pm::kStyleReadOnly | pm::kStyleWordWrap | pm::kStyleVScroll | pm::kStyleBorder |
                            pm::kStyleTabStop);
  EXPECT_EQ(FindDialog(999), nullptr);
}

TEST(Resources, MainMenu) {
  const pm::MenuTemplate* m = FindMenu(100);
  ASSERT_NE(m, nullptr);
  std::vector<int> ids;
  for (const pm::MenuItem& item : m->Items) {
    ids.push_back(item.Id);
    for (const pm::MenuItem& sub : item.Items) ids.push_back(sub.Id);
  }
  EXPECT_EQ(ids, (std::vector<int>{200, 201, 32772, 300, 301, 302, 400, 401, 402, 403, 500, 600}));
  EXPECT_EQ(m->Items[0].Kind, pm::MenuItemKind::Submenu);
  EXPECT_EQ(m->Items[0].Items[1].Kind, pm::MenuItemKind::SystemClose);
  // 訳語検索 TAB ^T
  EXPECT_EQ(m->Items[0].Items[0].Text, Bytes({0x96, 0xF3, 0x8C, 0xEA, 0x8C, 0x9F, 0x8D, 0xF5}) + "\t^T");
  EXPECT_EQ(m->Items[3].Kind, pm::MenuItemKind::Command);
}

}  // namespace
}  // namespace quildo::ui::resources
