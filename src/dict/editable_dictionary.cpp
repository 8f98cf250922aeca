// The editable dictionary: opening for writing, the index slots and the
// write-back of blocks, header and index area.

#include "dict/editable_dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "dict/edit_undo.h"
#include "dict/journal_files.h"
#include "dict/lock_hold.h"

namespace quildo {

namespace {

// Errors of an open for writing after which the file can still be read.
bool OnlyReadable(int error) { return error == EACCES || error == EROFS || error == EPERM || error == ETXTBSY; }

}  // namespace

EditableDictionary::EditableDictionary(FileStore& store) : Dictionary(store) {}
EditableDictionary::~EditableDictionary() = default;

bool EditableDictionary::Editable() const {
  const UntimedHold hold(Lock());
  return EditableLocked();
}

EditRefusal EditableDictionary::Refusal() const {
  const UntimedHold hold(Lock());
  return refusal_;
}

BlockNumberSet EditableDictionary::UsedBlocks() const {
  const UntimedHold hold(Lock());
  return usedBlocks_;
}

void EditableDictionary::Init(const Text& fileName) {
  const UntimedHold hold(Lock());
  writable_ = true;
  writeOpenError_ = 0;
  file_.ForgetFlushFailure();
  Open(fileName, os::FileAccess::ReadWrite);
  if (Status().Fault == DictionaryFault::CannotOpen && OnlyReadable(Status().Error)) {
    // Look-ups still work on a file that may only be read.
    writable_ = false;
    writeOpenError_ = Status().Error;
    Open(fileName, os::FileAccess::ReadOnly);
  }
}

void EditableDictionary::LoadIndex() {
  Dictionary::LoadIndex();
  usedBlocks_.Clear();
  for (std::uint16_t i = 1; i <= IndexCount(); ++i) {
    if (Index.Block(i) < format::kNoBlock) usedBlocks_.Include(Index.Block(i));
  }
  FindBlocker();
}

// An index that could not be read whole would lose its tail when written
// back; repeated or unsupported block numbers would let one block's entries
// overwrite another's.
void EditableDictionary::FindBlocker() {
  refusal_ = {};
  if (!Status().Ok()) {
    refusal_ = {EditBlocker::NotUsable, Status(), 0, 0, {}};
  } else if (!writable_) {
    refusal_ = {EditBlocker::ReadOnly, {}, writeOpenError_, 0, {}};
  } else if (Walk().EntryLimitReached) {
    refusal_ = {EditBlocker::TooManyIndexEntries, {}, 0, format::kMaxIndexEntries, {}};
  } else if (!Walk().TerminatorFound || Walk().LastEntryCut || Walk().HeadwordCut) {
    refusal_ = {EditBlocker::IndexNotWhole, {}, 0, IndexSize(), {}};
  } else if (file_.JournalError() != 0) {
    refusal_ = {EditBlocker::JournalNotApplied, {}, file_.JournalError(), 0, {}};
  } else if (file_.FlushError() != 0) {
    refusal_ = {EditBlocker::FlushFailed, {}, file_.FlushError(), 0, {}};
  }
  if (refusal_.Blocker != EditBlocker::None) return;
  BlockNumberSet seen;
  for (std::uint16_t i = 1; i <= IndexCount(); ++i) {
    const std::uint16_t block = Index.Block(i);
    if (block >= format::kNoBlock) {
      refusal_ = {EditBlocker::BlockNumberTooHigh, {}, 0, block, {}};
      return;
    }
    if (seen.Contains(block)) {
      refusal_ = {EditBlocker::BlockNumberRepeated, {}, 0, block, {}};
      return;
    }
    seen.Include(block);
  }
  FindBlockerBesideFile();
}

// Looked at again before every change, so that a stale journal removed or
// a link made while the dictionary is open counts at once.
void EditableDictionary::FindBlockerBesideFile() {
  const EditBlocker now = refusal_.Blocker;
  if (now != EditBlocker::None && now != EditBlocker::StaleJournal && now != EditBlocker::HardLinked) return;
  refusal_ = {};
  if (!writable_) return;
  if (const std::vector<std::string> stale = file_.StaleJournals(); !stale.empty()) {
    refusal_ = {EditBlocker::StaleJournal, {}, 0, static_cast<std::uint32_t>(stale.size()), stale.front()};
  } else if (os::FileStamp stamp; file_.Stamp(stamp) == 0 && stamp.Links > 1) {
    refusal_ = {EditBlocker::HardLinked, {}, 0, static_cast<std::uint32_t>(stamp.Links), {}};
  }
}

bool EditableDictionary::SearchTranslations(const Text& term, HitSink& hits, ScanPause pause, TermMatch match) {
  const LockHold hold(Lock(), LockWait());
  if (!hold) return false;
  return Dictionary::SearchTranslations(term, hits, pause, match);
}

// ---- Index slots -------------------------------------------------------------

std::size_t EditableDictionary::IndexAreaBytes() const {
  std::size_t total = format::kIndexTerminatorSize;
  for (std::uint16_t i = 1; i <= IndexCount(); ++i) {
    std::size_t length = Index.Word(i).size();
    for (const IndexSlot& replaced : replacedKeys_) {
      if (replaced.Block == Index.Block(i)) length = std::max(length, replaced.FirstWord.size());
    }
    total += IndexEntrySize(length);
  }
  return total;
}

bool EditableDictionary::RoomForSlot(const Text& word) const {
  if (IndexCount() >= format::kMaxIndexEntries) return false;
  return IndexAreaBytes() + IndexEntrySize(word.size()) <= IndexSize();
}

void EditableDictionary::InsertIndexSlot(const Text& word, std::uint16_t& block, std::uint16_t& position) {
  if (!RoomForSlot(word)) {
    position = kNoIndexPosition;
    return;
  }
  // Behind every equal first word; the upper sentinel ends the search.
  std::uint16_t p = 1;
  while (p <= IndexCount() && Index.Word(p) <= word) ++p;
  InsertIndexSlotAt(word, p, block);
  position = p;
}

void EditableDictionary::InsertIndexSlotAt(const Text& word, std::uint16_t position, std::uint16_t& block) {
  block = usedBlocks_.LowestAbsent();
  usedBlocks_.Include(block);
  Index.Insert(position, word, block);
  ++blockCount_;
  FixUpperSentinel();
}

void EditableDictionary::RemoveIndexSlot(std::uint16_t position) {
  usedBlocks_.Exclude(Index.Block(position));
  Index.Erase(position);
  --blockCount_;
  FixUpperSentinel();
}

void EditableDictionary::SetIndexWord(const Text& word, std::uint16_t position) { Index.SetWord(position, word); }

void EditableDictionary::FixUpperSentinel() {
  Index.SetBlock(Index.size() - 1, static_cast<std::uint16_t>(Index.size() - 1));
}

// Replaces a block's key for the running addition, remembering the old one;
// false, with nothing changed, when the index would outgrow its area.
bool EditableDictionary::ReplaceKey(std::uint16_t position, const Text& word) {
  const IndexSlot old = Index.Slot(position);
  bool known = false;
  for (const IndexSlot& replaced : replacedKeys_) known = known || replaced.Block == old.Block;
  if (!known) replacedKeys_.push_back(old);
  SetIndexWord(word, position);
  if (IndexAreaBytes() <= IndexSize()) return true;
  SetIndexWord(old.FirstWord, position);
  if (!known) replacedKeys_.pop_back();
  return false;
}

void EditableDictionary::RestoreReplacedKeys() {
  for (const IndexSlot& replaced : replacedKeys_) {
    for (std::uint16_t i = 1; i <= IndexCount(); ++i) {
      if (Index.Block(i) == replaced.Block) SetIndexWord(replaced.FirstWord, i);
    }
  }
  replacedKeys_.clear();
}

// ---- Writes ------------------------------------------------------------------

// Writes are kept for the commit of the change; the change's reads see them.
EditStep EditableDictionary::WriteAt(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) {
  if (const int error = file_.Write(offset, bytes, count); error != 0) return EditStep::StopWith(WriteFailure(error));
  return EditStep::GoOn();
}

EditStep EditableDictionary::WriteBlock(std::uint16_t block) {
  const std::uint32_t offset = format::BlockOffset(IndexSize(), BlockSize(), block);
  return WriteAt(offset, BlockBuffer.data(), BlockSize());
}

EditResult EditableDictionary::WriteHeader() {
  // RunUndoable holds the lock around the edit; the analysis cannot see
  // that through the std::function, so each edit says so.
  const auto edit = [this] {
    AssertLockHeld();
    return WriteHeaderLocked().OutcomeOr(EditOutcome::Written);
  };
  return RunUndoable(edit, Undo::WhenFileFailed, false);
}

EditResult EditableDictionary::WriteIndex() {
  const auto edit = [this] {
    AssertLockHeld();
    return WriteIndexLocked().OutcomeOr(EditOutcome::Written);
  };
  return RunUndoable(edit, Undo::WhenFileFailed, false);
}

EditStep EditableDictionary::WriteHeaderLocked() {
  // The file's own header is patched, so that the normalised fields of the
  // copy in memory never reach the file.
  format::HeaderBytes header{};
  const os::IoResult read = ReadFileAt(0, header.data(), header.size());
  if (!read.Complete(header.size())) return EditStep::StopWith(ReadFailure(kHeaderPlace, read.error));
  const std::uint8_t major = format::MajorVersion(header);
  format::PutCounts(header.data(), major, IndexCount(), blockCount_, entryCount_);
  if (EditStep s = WriteAt(0, header.data(), header.size()); s.Stops()) return s;
  // The copy in memory tells the same counts as the file now.
  format::PutCounts(Header.data(), major, IndexCount(), blockCount_, entryCount_);
  return EditStep::GoOn();
}

EditStep EditableDictionary::WriteIndexLocked() {
  if (IndexAreaBytes() > IndexSize()) return EditStep::StopWith(EditOutcome::NoIndexRoom);  // never past the area
  std::vector<std::uint8_t> area(IndexSize());
  EncodeIndex(Index, area);
  return WriteAt(format::kIndexAreaOffset, area.data(), area.size());
}

EditStep EditableDictionary::WriteIndexThenHeader() {
  if (EditStep s = WriteIndexLocked(); s.Stops()) return s;
  return WriteHeaderLocked();
}

EditResult EditableDictionary::NotEditable() const {
  EditResult result = EditResult::Of(EditOutcome::NotEditable);
  result.Refusal = refusal_;
  return result;
}

EditResult EditableDictionary::ReadFailure(std::uint32_t place, int error) {
  EditResult result = EditResult::Of(EditOutcome::ReadFailed);
  result.Value = place;
  result.Error = error;
  return result;
}

EditResult EditableDictionary::WriteFailure(int error) {
  EditResult result = EditResult::Of(EditOutcome::WriteFailed);
  result.Error = error;
  return result;
}

// ---- Undo --------------------------------------------------------------------

EditableDictionary::State EditableDictionary::Snapshot() const {
  return State{Header, Index, entryCount_, blockCount_, usedBlocks_, Cursor, BlockBuffer, LoadFailed};
}

void EditableDictionary::Restore(const State& state) {
  Header = state.Header;
  Index = state.Index;
  entryCount_ = state.EntryCount;
  blockCount_ = state.BlockCount;
  usedBlocks_ = state.UsedBlocks;
  Cursor = state.Cursor;
  BlockBuffer = state.Buffer;
  LoadFailed = state.LoadFailed;
}

EditResult EditableDictionary::RunUndoable(const std::function<EditResult()>& edit, Undo undo, bool countsAsEdit) {
  const LockHold hold(Lock(), LockWait());
  if (!hold) return EditResult::Of(EditOutcome::LockTimeout);
  if (undo_ != nullptr) {
    // Part of a change already, whose journal covers this edit too.
    if (!EditableLocked()) return NotEditable();
    return edit();
  }
  if (const EditStep s = BeginChange(); s.Stops()) return s.Outcome();
  EditResult result = RunInChange(edit, undo, countsAsEdit);
  EndChange();
  return result;
}

EditResult EditableDictionary::RunInChange(const std::function<EditResult()>& edit, Undo undo, bool countsAsEdit) {
  if (!EditableLocked()) return NotEditable();
  if (const EditStep refused = RefuseDamage(*this); refused.Stops()) return refused.Outcome();
  if (countsAsEdit) {
    ++generation_;  // even a refused edit may move entries (a split stays)
    ForgetBlocks();
  }
  EditUndo editUndo(*this);
  editUndo.Begin();
  undo_ = &editUndo;
  EditResult result = edit();
  undo_ = nullptr;
  replacedKeys_.clear();
  if (result.FileFailed() || (undo == Undo::UnlessChanged && !result.Changed())) {
    editUndo.Undo();
    result.Undone = true;
    return result;
  }
  if (const EditStep committed = CommitChange(); committed.Stops()) {
    editUndo.Undo();
    return committed.Outcome();
  }
  if (countsAsEdit) ResetCursor();  // the next look-up starts afresh in the changed blocks
  result.MayBeUndone = std::exchange(committedMayBeUndone_, false);
  return result;
}

EditResult EditableDictionary::ApplyEdit(const EditRequest& request, const Text* current) {
  const Undo undo = request.Kind == EditKind::Modify ? Undo::UnlessChanged : Undo::WhenFileFailed;
  const auto edit = [&] {
    AssertLockHeld();
    return ApplyLocked(request, current);
  };
  return RunUndoable(edit, undo);
}

EditResult EditableDictionary::ApplyLocked(const EditRequest& request, const Text* current) {
  EditResult result;
  switch (request.Kind) {
    case EditKind::Add:
      result = AddLocked(request.Word, request.Translation, request.Example);
      break;
    case EditKind::Delete:
      result = DeleteLocked(request.Word, current);
      break;
    case EditKind::Modify:
      result = ModifyLocked(request.Word, request.Translation, request.Example, current);
      break;
  }
  if (result.FileFailed()) return result;
  // A refused addition may still have split a block, so the counts and the
  // index follow every edit. Without them the change is not made at all.
  const EditStep header = WriteHeaderLocked();
  const EditStep index = WriteIndexLocked();
  for (const EditStep* written : {&header, &index}) {
    if (written->GoesOn()) continue;
    undo_->Undo();
    EditResult failed = written->Outcome();
    failed.Undone = true;
    return failed;
  }
  return result;
}

}  // namespace quildo
