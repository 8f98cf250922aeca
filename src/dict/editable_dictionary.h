#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "dict/block_number_set.h"
#include "dict/dictionary.h"
#include "dict/edit_result.h"

namespace quildo {

class EditUndo;

enum class EditKind : std::uint8_t { Add, Delete, Modify };

// One edit as the user asks for it; Translation and Example only with Add
// and Modify (an empty example means none).
struct EditRequest {
  EditKind Kind = EditKind::Add;
  Text Word;
  Text Translation;
  Text Example;
};

// The one dictionary the user may change: a Dictionary opened for reading
// and writing, whose entries are added and deleted in place.
//
// Every change of the file is one step that other programs see whole: it
// holds the file's lock from before it reads the file until its writes are
// flushed, reads header and index again when another program changed the
// file meanwhile, and keeps its writes in memory until it commits them.
// The commit first writes the bytes the writes replace to a journal beside
// the dictionary and flushes it, then writes and flushes the dictionary,
// then removes the journal; a journal left by a commit cut short is rolled
// back by the next open or edit.
class EditableDictionary : public Dictionary {
 public:
  // The position InsertIndexSlot gives when the index has no room.
  static constexpr std::uint16_t kNoIndexPosition = 0xFFFF;

  explicit EditableDictionary(FileStore& store = RealFiles());
  ~EditableDictionary() override;

  // Opens an existing file for reading and writing. A file that can only be
  // read is opened for reading, and every edit is refused.
  void Init(const Text& fileName);

  // Scans under Lock for all its runs; false when Lock was not obtained and
  // nothing was scanned. Unlike the base's scan it cannot let go between
  // runs: an edit in this process moves slots in the index in memory at
  // once, so a scan that went on from its slot number could pass a block
  // over or scan one twice, and the window shows the hits of this
  // dictionary as it was at one generation.
  bool SearchTranslations(const Text& term, HitSink& hits, ScanPause pause = ScanPause::BeforeEachBlock,
                          TermMatch match = TermMatch::Anywhere) override;

  // Adds one entry; an empty example means none. Equal headwords may
  // repeat; a new one goes in front of those already there.
  EditResult AddEntry(const Text& word, const Text& translation, const Text& example);
  // Removes the first entry whose headword is exactly word.
  EditResult DeleteEntry(const Text& word);
  // DeleteEntry(word), WriteHeader, WriteIndex, AddEntry(word, ...). When
  // the addition does not add the entry, the file and the dictionary are
  // put back exactly as they were before, and its outcome is returned.
  EditResult ModifyEntry(const Text& word, const Text& translation, const Text& example);

  // Patch the counts into the file's header; rewrite the whole index area.
  EditResult WriteHeader();
  EditResult WriteIndex();

  // The edit together with the write-back of header and index that follows
  // it, as one change of the file: the window and quildo-tool edit through
  // this. The outcome is the edit's, or that of a write-back that failed,
  // in which case nothing was changed. A delete or modify acts on the first
  // entry of the word, or, given current, on the first of the word whose
  // translation is current: the one the user chose among equal headwords.
  EditResult ApplyEdit(const EditRequest& request, const Text* current = nullptr);

  // Whether an edit cut short (by this or another program) was rolled back
  // from its journal, when the file was opened or before an edit, since the
  // last call: each rollback is told once.
  // The note is an atomic in the file, read and cleared without the lock by
  // the thread that opened the dictionary.
  bool TakeRollBackNote() QUILDO_NO_THREAD_SAFETY_ANALYSIS { return file_.TakeRollBackNote(); }

  // These take the lock for the moment they read, as the base's value
  // accessors do: an edit on another thread changes what they give.
  bool Editable() const;
  EditRefusal Refusal() const;
  BlockNumberSet UsedBlocks() const;

 protected:
  void LoadIndex() override QUILDO_REQUIRES(lock_);

  // The index slot operations. Without room, position is kNoIndexPosition
  // and nothing changes.
  void InsertIndexSlot(const Text& word, std::uint16_t& block, std::uint16_t& position) QUILDO_REQUIRES(lock_);
  void RemoveIndexSlot(std::uint16_t position) QUILDO_REQUIRES(lock_);
  void SetIndexWord(const Text& word, std::uint16_t position) QUILDO_REQUIRES(lock_);
  EditStep WriteBlock(std::uint16_t block) QUILDO_REQUIRES(lock_);

  // The edits' own cursor and block, used only under the hold of Lock that
  // each edit keeps from start to end; the names are the edit code's.
  BlockCursor work_ QUILDO_GUARDED_BY(lock_);
  EntryCursor& Cursor QUILDO_GUARDED_BY(lock_) = work_.At;
  BlockBytes& BlockBuffer QUILDO_GUARDED_BY(lock_) = work_.Block;
  bool& LoadFailed QUILDO_GUARDED_BY(lock_) = work_.LoadFailed;
  void ResetCursor() QUILDO_REQUIRES(lock_) { InitCursor(Cursor); }
  // An edit writes entries into the block it decodes, whatever was read.
  void DecodeEntry() QUILDO_REQUIRES(lock_) {
    work_.BlockSize = ValidBlockSize();
    Dictionary::DecodeEntry(work_);
  }
  void LoadBlock(std::uint16_t block) QUILDO_REQUIRES(lock_) { Dictionary::LoadBlock(work_, block); }

  // Entry writing on the edits' cursor and block.
  // False, with nothing changed, when the entry does not fit the block.
  [[nodiscard]] bool InsertEntryInBlock(const Text& word, const Text& translation, const Text& example)
      QUILDO_REQUIRES(lock_);
  void RemoveEntryAtCursor(Text& next) QUILDO_REQUIRES(lock_);
  std::uint16_t UsedBytes() QUILDO_REQUIRES(lock_);
  void SeekBlockEnd() QUILDO_REQUIRES(lock_);

 private:
  friend class EditUndo;
  struct Place;

  // What SplitBlock did: moved the block's upper part to a new block, found
  // no room in the index for the new block's key, or found no split point
  // (a block of one entry); or a write stopped the edit (Stop says how).
  enum class SplitOutcome : std::uint8_t { Split, NoIndexRoom, NoSplitPoint, Stopped };
  struct SplitResult {
    SplitOutcome Outcome = SplitOutcome::Split;
    EditResult Stop;
  };

  // The in-memory side of the dictionary, kept to undo an edit.
  struct State {
    format::HeaderBytes Header{};
    IndexSlots Index;
    std::uint16_t EntryCount = 0;
    std::uint16_t BlockCount = 0;
    BlockNumberSet UsedBlocks;
    EntryCursor Cursor;
    BlockBytes Buffer{};
    bool LoadFailed = false;
  };

  enum class Undo : std::uint8_t { WhenFileFailed, UnlessChanged };
  // Runs edit under Lock as one change of the file, unless it is part of a
  // change already; undoes it when a read failed, or when it did not change
  // what it was asked to and undo says so. countsAsEdit: the entries may
  // move (saved cursors go stale).
  EditResult RunUndoable(const std::function<EditResult()>& edit, Undo undo, bool countsAsEdit = true);
  EditResult RunInChange(const std::function<EditResult()>& edit, Undo undo, bool countsAsEdit) QUILDO_REQUIRES(lock_);
  // Takes the file's lock and brings the dictionary up to the file as it
  // is now; stops with why the change cannot start.
  EditStep BeginChange() QUILDO_REQUIRES(lock_);
  void EndChange() QUILDO_REQUIRES(lock_);
  // Journal, writes, flush, journal removed; stops with WriteFailed with
  // the file rolled back (Undone) or, failing that, left to the journal.
  EditStep CommitChange() QUILDO_REQUIRES(lock_);
  EditResult FlushFailure(int error) QUILDO_REQUIRES(lock_);
  EditStep WriteHeaderLocked() QUILDO_REQUIRES(lock_);
  EditStep WriteIndexLocked() QUILDO_REQUIRES(lock_);
  EditResult ApplyLocked(const EditRequest& request, const Text* current) QUILDO_REQUIRES(lock_);
  EditStep CheckNewEntry(const Text& word, const Text& translation, const Text& example) const QUILDO_REQUIRES(lock_);
  EditResult AddLocked(const Text& word, const Text& translation, const Text& example) QUILDO_REQUIRES(lock_);
  // Stops with the addition's outcome, or goes on when a split made room
  // for another attempt.
  EditStep AddAttempt(const Text& word, const Text& translation, const Text& example) QUILDO_REQUIRES(lock_);
  EditStep FindPlace(const Text& word, Place& place) QUILDO_REQUIRES(lock_);
  EditStep PlaceAtBlockStart(const Text& word, const EntryCursor& c, Place& place) QUILDO_REQUIRES(lock_);
  EditStep PlaceInNewBlock(const Text& word, Place& place) QUILDO_REQUIRES(lock_);
  EditResult PlaceAlone(const Text& word, const Text& translation, const Text& example) QUILDO_REQUIRES(lock_);
  SplitResult SplitBlock() QUILDO_REQUIRES(lock_);
  EditResult DeleteLocked(const Text& word, const Text* current = nullptr) QUILDO_REQUIRES(lock_);
  EditResult ModifyLocked(const Text& word, const Text& translation, const Text& example, const Text* current = nullptr)
      QUILDO_REQUIRES(lock_);
  // From the first entry of word on, over the entries of equal headword
  // (into the blocks after), to the one whose translation is current.
  EditStep SeekEntryOf(const Text& word, const Text& current, EntryCursor& c) QUILDO_REQUIRES(lock_);
  bool TranslationAtCursorIs(const Text& translation) const QUILDO_REQUIRES(lock_);

  // Room in the index area, counting a key that this addition replaced at
  // the longer of its old and new lengths.
  std::size_t IndexAreaBytes() const QUILDO_REQUIRES(lock_);
  bool RoomForSlot(const Text& word) const QUILDO_REQUIRES(lock_);
  bool ReplaceKey(std::uint16_t position, const Text& word) QUILDO_REQUIRES(lock_);
  void RestoreReplacedKeys() QUILDO_REQUIRES(lock_);
  void InsertIndexSlotAt(const Text& word, std::uint16_t position, std::uint16_t& block) QUILDO_REQUIRES(lock_);
  void FixUpperSentinel() QUILDO_REQUIRES(lock_);

  EditStep SeekFirstNotBelow(const Text& word, EntryCursor& c) QUILDO_REQUIRES(lock_);
  EditStep MoveToBlockStart(std::uint16_t indexPos) QUILDO_REQUIRES(lock_);
  EditStep LoadBlockForEdit(std::uint16_t block) QUILDO_REQUIRES(lock_);
  // Stops with BlockDamaged when the block in the buffer, at Cursor.IndexPos,
  // fails the checks of quildo-tool check.
  EditStep CheckBlockSound() QUILDO_REQUIRES(lock_);
  std::optional<Text> LastHeadwordOf(std::uint16_t position) const QUILDO_REQUIRES(lock_);
  std::uint16_t PositionInFile(std::uint16_t position) const QUILDO_REQUIRES(lock_);
  Text FollowingWord() const QUILDO_REQUIRES(lock_);
  void AdvanceCursor() QUILDO_REQUIRES(lock_);

  EditStep WriteAt(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) QUILDO_REQUIRES(lock_);
  EditStep WriteIndexThenHeader() QUILDO_REQUIRES(lock_);
  bool EditableLocked() const QUILDO_REQUIRES(lock_) { return refusal_.Blocker == EditBlocker::None; }
  EditResult NotEditable() const QUILDO_REQUIRES(lock_);
  static EditResult WriteFailure(int error);
  static EditResult ReadFailure(std::uint32_t place, int error);
  void FindBlocker() QUILDO_REQUIRES(lock_);
  void FindBlockerBesideFile() QUILDO_REQUIRES(lock_);

  State Snapshot() const QUILDO_REQUIRES(lock_);
  void Restore(const State& state) QUILDO_REQUIRES(lock_);

  // Changed with the index and the file's state, so guarded as they are.
  BlockNumberSet usedBlocks_ QUILDO_GUARDED_BY(lock_);
  bool writable_ QUILDO_GUARDED_BY(lock_) = false;
  int writeOpenError_ QUILDO_GUARDED_BY(lock_) = 0;
  EditRefusal refusal_ QUILDO_GUARDED_BY(lock_);
  // While an addition runs: index keys it replaced, with the blocks they
  // belong to, so that they can be put back and their room is kept.
  std::vector<IndexSlot> replacedKeys_ QUILDO_GUARDED_BY(lock_);
  EditUndo* undo_ QUILDO_GUARDED_BY(lock_) = nullptr;
  // The last commit's folder flush after the journal's removal failed.
  bool committedMayBeUndone_ QUILDO_GUARDED_BY(lock_) = false;
};

}  // namespace quildo
