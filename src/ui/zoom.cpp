// The font of the field, the pane and the text dialogs, its zoom, and the
// list's room that the pane's height in lines of that font gives.

#include <algorithm>
#include <optional>

#include "pm/font.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "ui/list_room.h"
#include "ui/main_window.h"

namespace quildo::ui {

namespace {

// Ctrl+plus and Ctrl+minus change the size by this many points.
constexpr int kZoomStep = 1;

}  // namespace

// The toolkit's font stays unset while the user has neither chosen a font
// nor zoomed, so that the desktop's changes of it still reach the window.
pm::FontName MainWindow::ShownFont() const {
  const app::Preferences& values = preferences_.Values;
  if (values.Font.Family.empty() && values.Zoom == 0) return {};
  const pm::FontName base =
      values.Font.Family.empty() ? pm::WinDefaultFont() : pm::FontName{values.Font.Family, values.Font.Points};
  return {base.Family, ZoomedPoints(base.PointSize, values.Zoom)};
}

void MainWindow::ApplyFont() {
  const pm::FontName font = ShownFont();
  pm::WinSetFont(pm::WinWindowFromID(frame_, kSearchFieldId), font);
  pm::WinSetFont(pm::WinWindowFromID(frame_, kResultPaneId), font);
  FitFieldHeight();
  UpdateListRoom();
}

void MainWindow::ApplyTextFont(pm::HWND dialog, std::uint16_t textId) const {
  pm::WinSetFont(pm::WinWindowFromID(dialog, textId), ShownFont());
}

// The field grows downwards to show its font's line whole, and the pane
// below it gives up that height; neither gets smaller than the template
// made it.
void MainWindow::FitFieldHeight() {
  const pm::HWND field = pm::WinWindowFromID(frame_, kSearchFieldId);
  const pm::HWND pane = pm::WinWindowFromID(frame_, kResultPaneId);
  pm::WindowPos fieldPos, panePos;
  if (!pm::WinQueryWindowPos(field, &fieldPos) || !pm::WinQueryWindowPos(pane, &panePos)) return;
  const int wanted = std::max(templateFieldHeight_, pm::WinQueryFitHeight(field));
  const int grown = std::min(wanted - fieldPos.Cy, panePos.Cy);
  if (grown == 0) return;
  pm::WinSetWindowPos(field, pm::HWND_TOP, fieldPos.X, fieldPos.Y - grown, fieldPos.Cx, fieldPos.Cy + grown,
                      pm::SWP_MOVE | pm::SWP_SIZE);
  pm::WinSetWindowPos(pane, pm::HWND_TOP, panePos.X, panePos.Y, panePos.Cx, panePos.Cy - grown, pm::SWP_SIZE);
}

void MainWindow::ChooseFont() {
  const pm::FontName shown = ShownFont();
  const std::optional<pm::FontName> chosen =
      pm::WinFontDlg(frame_, shown.Family.empty() ? pm::WinDefaultFont() : shown);
  if (!chosen || chosen->Family.empty()) return;
  // The size chosen is the one shown from now on, and the unzoomed one.
  preferences_.Values.Font = {chosen->Family, std::clamp(chosen->PointSize, app::kMinFontPoints, app::kMaxFontPoints)};
  preferences_.Values.Zoom = 0;
  SavePreferences();
  ApplyFont();
}

// steps of kZoomStep, or back to the font's own size for 0; a step past
// the sizes shown changes nothing.
void MainWindow::Zoom(int steps) {
  app::Preferences& values = preferences_.Values;
  const int base = values.Font.Family.empty() ? pm::WinDefaultFont().PointSize : values.Font.Points;
  const int zoom = steps == 0 ? 0 : ZoomedPoints(base, values.Zoom + steps * kZoomStep) - base;
  if (zoom == values.Zoom) return;
  values.Zoom = zoom;
  SavePreferences();
  ApplyFont();
}

void MainWindow::RememberTemplateHeights() {
  pm::WindowPos field, pane;
  if (pm::WinQueryWindowPos(pm::WinWindowFromID(frame_, kSearchFieldId), &field)) templateFieldHeight_ = field.Cy;
  if (pm::WinQueryWindowPos(pm::WinWindowFromID(frame_, kResultPaneId), &pane)) templatePaneHeight_ = pane.Cy;
}

// In the window's own size the list holds DispItems entries; once the
// window is taller it holds as many as the pane shows lines, and is looked
// up again whenever that number changes. The height the field took from
// the pane for its font still counts as the pane's.
void MainWindow::UpdateListRoom() {
  const pm::HWND pane = pm::WinWindowFromID(frame_, kResultPaneId);
  pm::WindowPos field, panePos;
  const bool known = pm::WinQueryWindowPos(pm::WinWindowFromID(frame_, kSearchFieldId), &field) &&
                     pm::WinQueryWindowPos(pane, &panePos);
  const bool taller = known && panePos.Cy + field.Cy - templateFieldHeight_ > templatePaneHeight_;
  paneLines_ = taller ? pm::WinQueryVisibleLines(pane) : 0;
  const std::uint8_t room = ListRoom();
  if (room == listRoom_) return;
  listRoom_ = room;
  if (shown_) workers_->StartLookup();
}

std::uint8_t MainWindow::ListRoom() const { return ui::ListRoom(settings_.DispItems, paneLines_); }

}  // namespace quildo::ui
