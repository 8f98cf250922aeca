// The word dialog: adding, deleting and changing an entry of the editable
// dictionary, and telling the user when an edit changed nothing or failed.

#include <filesystem>
#include <optional>

#include "dict/lock_hold.h"
#include "pm/dialogs.h"
#include "pm/message_box.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "search/fold.h"
#include "search/merged_lookup.h"
#include "search/search_text.h"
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

constexpr std::string_view kPlace = "%1";

std::string WithEvery(std::string text, std::string_view value) {
  for (std::size_t at = text.find(kPlace); at != std::string::npos; at = text.find(kPlace, at + value.size())) {
    text.replace(at, kPlace.size(), value);
  }
  return text;
}

// A dictionary as the user knows it: its file's name without the extension.
std::string ShortName(const Text& fileName) { return std::filesystem::path(fileName.str()).stem().string(); }

std::uint16_t NoteOf(std::uint16_t field) {
  switch (field) {
    case kWordFieldId:
      return kWordNoteId;
    case kMeaningFieldId:
      return kMeaningNoteId;
    default:
      return kExampleNoteId;
  }
}

bool IsWordDialogField(std::uint16_t id) {
  return id == kWordFieldId || id == kMeaningFieldId || id == kExampleFieldId;
}

}  // namespace

std::optional<ResultEntry> MainWindow::ChosenEntry() const {
  if (buttonMode_ == ButtonMode::Details) {
    const std::optional<std::int16_t> offset = PaneListOffset();
    const std::uint8_t line = offset ? EntryOnLine(shown_->List, *offset) : 0;
    if (line != 0 && SortsAfterBlank(shown_->List.Entries[line].Word)) return shown_->List.Entries[line];
  }
  const Text& term = workers_->LookupTerm();
  const std::shared_ptr<const search::PublishedLookup> latest = workers_->LatestLookup();
  if (!SortsAfterBlank(term) || !latest || latest->List.Count == 0 || !IsTheTerm(latest->List.Entries[1].Word, term)) {
    return std::nullopt;
  }
  return latest->List.Entries[1];
}

// Folding lists the term's own bytes first when a dictionary has them, so a
// first line that is the term folded is another spelling of the same word.
bool MainWindow::IsTheTerm(const Text& word, const Text& term) const {
  if (word == term) return true;
  return workers_->Folding() && search::FoldToString(word.view()) == search::FoldToString(term.view());
}

// A line of another dictionary may stand in the editable one too, word and
// translation alike; then the edit finds it there. Unknown (the file busy)
// counts as held, so that nothing false is said.
bool MainWindow::EditableHolds(const ResultEntry& entry) const {
  if (entry.Slot == set_.EditableSlot()) return true;
  Dictionary& dict = set_.Lexicons()[set_.EditableSlot()];
  const LockHold hold(dict.Lock(), dict.LockWait());
  if (!hold) return true;
  ResultEntry copy = entry;
  return search::FindEntryAgain(dict, copy);
}

void MainWindow::ShowTargetNote(pm::HWND dialog, WordRole role) {
  TextId note = TextId::TargetNote;
  if (role != WordRole::Add && editing_ && !EditableHolds(*editing_)) {
    note = role == WordRole::Modify ? TextId::TargetAddsNote : TextId::TargetLacksNote;
  }
  const std::string name = ShortName(set_.Editable()->Name());
  pm::WinSetDlgItemText(dialog, kTargetNoteId, WithEvery(std::string(resources::GetText(note)), name));
}

// What the field refused of its last edit, beside it.
void MainWindow::ShowRefusal(pm::HWND dialog, std::uint16_t field) {
  const pm::MRESULT refused = pm::WinSendDlgItemMsg(dialog, field, pm::EM_QUERYREFUSAL, 0, 0);
  if (refused == 0) return;
  if (refused == pm::kRefusedAtLimit) {
    const std::string limit = std::to_string(kMaxFieldBytes);
    pm::WinSetDlgItemText(dialog, NoteOf(field),
                          WithEvery(std::string(resources::GetText(TextId::CutAtLimitNote)), limit));
    return;
  }
  pm::WinSetDlgItemTextNaming(dialog, NoteOf(field), resources::GetText(TextId::RefusedCharNote),
                              static_cast<char32_t>(refused));
}

void MainWindow::RunWordDialog(WordRole role) {
  editing_ = role == WordRole::Add ? std::nullopt : ChosenEntry();
  RunDialog(kWordDialogId, [this, role](pm::HWND d, pm::ULONG m, pm::MPARAM a, pm::MPARAM b) -> pm::MRESULT {
    if (m == pm::WM_INITDLG) {
      InitWordDialog(d, role);
      return 0;
    }
    if (m == pm::WM_CONTROL) {
      const std::uint16_t id = pm::Short1FromMp(a);
      const std::uint16_t code = pm::Short2FromMp(a);
      if (!IsWordDialogField(id)) return 0;
      // A good edit takes the note of the last refused one away.
      if (code == pm::EN_CHANGE || code == pm::MLN_CHANGE) pm::WinSetDlgItemText(d, NoteOf(id), "");
      if (code == pm::EN_REFUSED || code == pm::MLN_REFUSED) ShowRefusal(d, id);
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
  editing_.reset();
}

// The fields start from the term looked up last; delete and modify show
// what the chosen entry holds.
void MainWindow::InitWordDialog(pm::HWND dialog, WordRole role) {
  pm::WinSetWindowText(dialog, resources::GetText(TitleOf(role)));
  pm::WinSendDlgItemMsg(dialog, kWordFieldId, pm::EM_SETTEXTLIMIT, kMaxFieldBytes, 0);
  for (const std::uint16_t field : {kMeaningFieldId, kExampleFieldId}) {
    pm::WinSendDlgItemMsg(dialog, field, pm::MLM_SETTEXTLIMIT, kMaxFieldBytes, 0);
  }
  ShowTargetNote(dialog, role);
  if (role == WordRole::Add || !editing_) {
    pm::WinSetDlgItemText(dialog, kWordFieldId, workers_->LookupTerm().view());
    return;
  }
  ResultEntry chosen = *editing_;
  pm::WinSetDlgItemText(dialog, kWordFieldId, chosen.Word.view());
  pm::WinSetDlgItemText(dialog, kMeaningFieldId, chosen.Translation.view());
  if (role != WordRole::Modify) return;
  // The example of the entry as it is now, never another entry's bytes.
  chosen.Example.Clear();
  const std::shared_ptr<const search::PublishedLookup> shown = workers_->LatestLookup();
  if (shown && search::RefindEntry(set_.Lexicons(), *shown, chosen) && chosen.ExtType != 0)
    search::FetchExampleOf(set_.Lexicons(), chosen);
  pm::WinSetDlgItemText(dialog, kExampleFieldId, chosen.Example.view());
}

// False when the edit changed nothing: the user has been told why, and the
// dialog stays open with what was typed, to be changed or given up. An
// edit whose write-back failed was not made at all.
bool MainWindow::ConfirmWordDialog(pm::HWND dialog, WordRole role) {
  EditableDictionary* dict = set_.Editable();
  const Text word(pm::WinQueryDlgItemText(dialog, kWordFieldId, kFieldBufferBytes));
  if (dict == nullptr) return true;
  if (!SortsAfterBlank(word)) {
    pm::WinSetDlgItemText(dialog, kWordNoteId, resources::GetText(TextId::NoWordNote));
    pm::WinSetFocus(pm::WinWindowFromID(dialog, kWordFieldId));
    return false;
  }
  const Text translation(pm::WinQueryDlgItemText(dialog, kMeaningFieldId, kFieldBufferBytes));
  const Text example(pm::WinQueryDlgItemText(dialog, kExampleFieldId, kFieldBufferBytes));
  // The edit with its write-back of header and index, as one change;
  // deletion and addition of a modify stand or fall together.
  EditRequest request{EditKind::Add, word, translation, example};
  if (role == WordRole::Delete) request.Kind = EditKind::Delete;
  if (role == WordRole::Modify) request.Kind = EditKind::Modify;
  // The chosen one among entries of the same word, while the word is its.
  const bool chosen = role != WordRole::Add && editing_ && editing_->Word == word;
  const EditResult result = dict->ApplyEdit(request, chosen ? &editing_->Translation : nullptr);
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
