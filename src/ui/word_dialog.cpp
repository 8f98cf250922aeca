// The word dialog: adding, deleting and changing an entry of the editable
// dictionary, and telling the user when an edit changed nothing or failed.

#include <optional>

#include "pm/dialogs.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "ui/damage_text.h"
#include "ui/main_window.h"
#include "ui/result_display.h"

namespace quildo::ui {

namespace {

using resources::TextId;

TextId TitleOf(WordRole role) {
  switch (role) {
    case WordRole::Add:
      return TextId::AddWordTitle;
    case WordRole::Delete:
      return TextId::DeleteWordTitle;
    case WordRole::Modify:
      return TextId::ModifyWordTitle;
  }
  return TextId::AddWordTitle;
}

// What the user is told of an edit that changed nothing or failed; none
// for a change.
std::optional<TextId> ReasonOf(const EditResult& result) {
  if (result.Changed()) return result.MayBeUndone ? std::optional(TextId::EditMayBeUndoneText) : std::nullopt;
  switch (result.Refusal.Blocker) {
    case EditBlocker::HardLinked:
      return TextId::EditHardLinkedText;
    case EditBlocker::StaleJournal:
      return TextId::EditStaleJournalText;
    case EditBlocker::FlushFailed:
      return TextId::EditFlushFailedText;
    default:
      break;
  }
  switch (result.Outcome) {
    case EditOutcome::NotFound:
      return TextId::EditNotFoundText;
    case EditOutcome::NoIndexRoom:
      return TextId::EditNoIndexRoomText;
    case EditOutcome::EntryTooLarge:
      return TextId::EditTooLargeText;
    case EditOutcome::BlockDamaged:
      return TextId::EditBlockDamagedText;
    case EditOutcome::InvalidEntry:
      return TextId::EditInvalidText;
    case EditOutcome::NotEditable:
      return result.Damage ? TextId::EditIndexDamagedText : TextId::EditNotEditableText;
    case EditOutcome::LockTimeout:
      return TextId::EditBusyText;
    case EditOutcome::ReadFailed:
    case EditOutcome::WriteFailed:
      return result.Undone ? TextId::EditUndoneText : TextId::EditFailedText;
    default:
      return std::nullopt;
  }
}

}  // namespace

void MainWindow::RunWordDialog(WordRole role) {
  RunDialog(kWordDialogId, [this, role](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) -> pm::MRESULT {
    if (m == pm::WM_INITDLG) {
      InitWordDialog(d, role);
      return 0;
    }
    if (m != pm::WM_COMMAND) return pm::WinDefDlgProc(d, m, a, b);
    const std::uint16_t command = pm::Short1FromMp(a);
    if (command == pm::DID_OK) {
      if (ConfirmWordDialog(d, role)) pm::WinDismissDlg(d, 1);
    } else if (command == pm::DID_CANCEL) {
      pm::WinDismissDlg(d, 0);
    }
    return 0;
  });
}

// The fields start from the term looked up last; delete and modify show
// what the first listed entry holds when it is that term.
void MainWindow::InitWordDialog(pm::HWND dialog, WordRole role) {
  pm::WinSetWindowText(dialog, resources::GetText(TitleOf(role)));
  const Text& term = workers_->LookupTerm();
  pm::WinSetDlgItemText(dialog, kWordFieldId, term.view());
  const std::shared_ptr<const search::PublishedLookup> shown = workers_->LatestLookup();
  if (role == WordRole::Add || !shown || shown->List.Count == 0) return;
  ResultEntry first = shown->List.Entries[1];
  if (first.Word != term) return;
  pm::WinSetDlgItemText(dialog, kMeaningFieldId, first.Translation.view());
  if (role != WordRole::Modify) return;
  // The example of the entry as it is now, never another entry's bytes.
  first.Example.Clear();
  if (search::RefindEntry(set_.Lexicons(), *shown, first) && first.ExtType != 0)
    search::FetchExampleOf(set_.Lexicons(), first);
  pm::WinSetDlgItemText(dialog, kExampleFieldId, first.Example.view());
}

// False when the edit changed nothing: the user has been told why, and the
// dialog stays open with what was typed, to be changed or given up. An
// edit whose write-back failed was not made at all.
bool MainWindow::ConfirmWordDialog(pm::HWND dialog, WordRole role) {
  EditableDictionary* dict = set_.Editable();
  const Text word(pm::WinQueryDlgItemText(dialog, kWordFieldId, kFieldBufferBytes));
  if (dict == nullptr || !SortsAfterBlank(word)) return true;
  const Text translation(pm::WinQueryDlgItemText(dialog, kMeaningFieldId, kFieldBufferBytes));
  const Text example(pm::WinQueryDlgItemText(dialog, kExampleFieldId, kFieldBufferBytes));
  // The edit with its write-back of header and index, as one change;
  // deletion and addition of a modify stand or fall together.
  EditRequest request{EditKind::Add, word, translation, example};
  if (role == WordRole::Delete) request.Kind = EditKind::Delete;
  if (role == WordRole::Modify) request.Kind = EditKind::Modify;
  const EditResult result = dict->ApplyEdit(request);
  // The list, the details and the next dialog start from what the files hold.
  workers_->LookUpAgainAfterEdit(set_.EditableSlot());
  ReportEdit(dialog, result, TitleOf(role), word);
  return result.Changed();
}

void MainWindow::ReportEdit(pm::HWND owner, const EditResult& result, TextId title, const Text& word) {
  const std::optional<TextId> reason = ReasonOf(result);
  if (!reason) return;
  std::string text(resources::GetText(*reason));
  if (result.Outcome == EditOutcome::NotFound) {
    text += "\r\n";
    text += word.view();
  }
  if (result.Damage) text += "\r\n" + DamageReason(*result.Damage);
  text += "\r\n";
  text += set_.Editable()->Name().view();
  pm::WinMessageBox(owner, text, resources::GetText(title), 1, pm::MB_OK);
}

}  // namespace quildo::ui
