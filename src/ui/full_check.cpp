// The full check of the open dictionaries after start-up, and the notice
// that names those it found damaged while the window goes on working.

#include <algorithm>

#include "pm/message_box.h"
#include "pm/messages.h"
#include "ui/damage_text.h"
#include "ui/main_window.h"

namespace quildo::ui {

using resources::TextId;

// The start-up report has named the files that cannot be used and those
// whose index is damaged; the check reads the blocks of all the others.
void MainWindow::StartFullCheck(const std::vector<app::DamagedSlot>& damaged) {
  std::vector<search::CheckTarget> targets;
  for (std::uint8_t slot = 1; slot <= set_.LexCount(); ++slot) {
    const bool named =
        std::any_of(damaged.begin(), damaged.end(), [slot](const app::DamagedSlot& d) { return d.Slot == slot; });
    if (named || !set_.Slot(slot).Status().Ok()) continue;
    targets.push_back({slot, set_.Slot(slot).Name()});
  }
  fullCheck_->Start(std::move(targets));
}

// A box that blocks nothing: the user reads it when they like, and looks
// words up meanwhile.
void MainWindow::ShowDamageNotice() {
  const std::vector<search::DamageFinding> findings = fullCheck_->TakeFindings();
  if (findings.empty()) return;
  std::string text(resources::GetText(TextId::BlockDamageNoticeText));
  for (const search::DamageFinding& finding : findings) {
    text += "\r\n";
    text += finding.FileName.view();
    text += ": ";
    text += DamageReason(finding.Damage);
  }
  text += "\r\n";
  text += resources::GetText(TextId::DamagedRepairHint);
  pm::WinMessageBox(frame_, text, resources::GetText(TextId::BlockDamageNoticeTitle), 1, pm::MB_OK | pm::MB_NONMODAL);
}

}  // namespace quildo::ui
