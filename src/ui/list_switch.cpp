// Taking up the list that the configurator saved while the window runs:
// the old set closes and the new one opens at once, with the field's word
// looked up again, unless the new list cannot be opened.

#include <algorithm>

#include "pm/dialogs.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "ui/damage_text.h"
#include "ui/main_window.h"

namespace quildo::ui {
namespace {

using resources::TextId;

bool SameList(const app::Settings& a, const app::Settings& b) {
  if (a.LexCount != b.LexCount) return false;
  const int count = std::clamp<std::int32_t>(a.LexCount, 0, app::kLexSlots);
  for (int slot = 1; slot <= count; ++slot) {
    if (a.LexFile(slot) != b.LexFile(slot)) return false;
  }
  return true;
}

}  // namespace

void MainWindow::OpenSavedList() {
  // A dialog may hold entries of the set in use; the switch waits for it.
  if (pm::WinModalRunning()) {
    pm::WinStartTimer(frame_, kListSwitchTimerId, kListSwitchRetryMs);
    return;
  }
  std::optional<app::Settings> saved;
  {
    const std::lock_guard hold(savedMutex_);
    saved.swap(saved_);
  }
  // Nothing saved (the configurator was closed, or no file is there), or
  // the list in use saved again.
  if (!saved || !saved->ConfigLoaded || SameList(*saved, settings_)) return;
  if (CanOpen(*saved)) SwitchTo(*saved);
}

// The new list is opened once on its own first, so that a file that cannot
// be used costs nothing of the set in use.
bool MainWindow::CanOpen(const app::Settings& saved) {
  if (saved.LexCount < 1 || saved.LexCount > app::kLexSlots) {
    ShowMessage(TextId::ListCountText, TextId::ListSwitchTitle);
    return false;
  }
  app::DictionarySet trial;
  trial.Open(saved);
  const std::vector<app::UnusableSlot> unusable = trial.Unusable();
  if (unusable.empty()) return true;
  std::string text(resources::GetText(TextId::ListNotOpenedText));
  for (const app::UnusableSlot& slot : unusable) {
    text += "\r\n";
    text += slot.FileName.view();
    text += ": ";
    text += resources::GetText(UnusableReason(slot.Status));
  }
  pm::WinMessageBox(frame_, text, resources::GetText(TextId::ListSwitchTitle), 1, pm::MB_OK);
  return false;
}

// The workers and the full check read the old set until they are stopped;
// new ones are made for the new set, as at start.
void MainWindow::SwitchTo(const app::Settings& saved) {
  if (workers_->LookupTimerRunning()) pm::WinStopTimer(frame_, search::kLookupTimerId);
  fullCheck_->Stop();
  workers_->WaitForWorkers();
  shown_.reset();
  set_.Close();
  settings_.LexFiles = saved.LexFiles;
  settings_.LexCount = saved.LexCount;
  settings_.LexFromCommandLine = false;
  set_.Open(settings_);
  set_.BuildFoldedIndexes(app::FoldedBuild::InBackground);
  workers_ = std::make_unique<search::SearchWorkers>(set_.Lexicons(), *this, [this] { return ListRoom(); });
  workers_->SetFolding(preferences_.Values.Fold);
  fullCheck_ = std::make_unique<search::BackgroundCheck>(*this);
  pm::WinSetDlgItemText(frame_, kResultPaneId, "");
  const std::vector<app::DamagedSlot> damaged = set_.Damaged();
  ReportUnusable(damaged);
  ReportInterruptedEdits();
  StartFullCheck(damaged);
  if (!SearchFieldText().empty()) workers_->StartLookup();
}

}  // namespace quildo::ui
