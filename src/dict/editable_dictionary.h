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

class EditJournal;

// The one dictionary the user may change: a Dictionary opened for reading
// and writing, whose entries are added and deleted in place. Blocks are
// written during an edit; the caller then writes back header and index
// with WriteHeader and WriteIndex. Writes are ordered and flushed so that
// an edit cut short at any write loses no entry it did not mean to remove.
class EditableDictionary : public Dictionary {
 public:
  // The position InsertIndexSlot gives when the index has no room.
  static constexpr std::uint16_t kNoIndexPosition = 0xFFFF;

  EditableDictionary();
  ~EditableDictionary() override;

  // Opens an existing file for reading and writing. A file that can only be
  // read is opened for reading, and every edit is refused.
  void Init(const Text& fileName);

  void LoadIndex() override;
  // Scans under Lock; false when Lock was not obtained and nothing was
  // scanned.
  bool SearchTranslations(const Text& term, HitList& hits,
                          ScanPause pause = ScanPause::BeforeEachBlock) override;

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

  bool Editable() const { return refusal_.Blocker == EditBlocker::None; }
  const EditRefusal& Refusal() const { return refusal_; }
  const BlockNumberSet& UsedBlocks() const { return usedBlocks_; }

 protected:
  // The index slot operations. Without room, position is kNoIndexPosition
  // and nothing changes.
  void InsertIndexSlot(const Text& word, std::uint16_t& block, std::uint16_t& position);
  void RemoveIndexSlot(std::uint16_t position);
  void SetIndexWord(const Text& word, std::uint16_t position);
  EditResult WriteBlock(std::uint16_t block);

  // Entry writing on the working cursor and block buffer.
  void InsertEntryInBlock(const Text& word, const Text& translation, const Text& example, bool& ok);
  void RemoveEntryAtCursor(Text& next);
  std::uint16_t UsedBytes();
  void SeekBlockEnd();

  // Every write and flush of the file goes through these two, so that a
  // test can watch or fail them.
  virtual os::IoResult WriteFileBytes(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count);
  virtual int SyncFile();

 private:
  friend class EditJournal;
  struct Place;

  // The in-memory side of the dictionary, kept to undo an edit.
  struct State {
    format::HeaderBytes Header{};
    std::vector<IndexSlot> Index;
    std::uint16_t EntryCount = 0;
    std::uint16_t BlockCount = 0;
    BlockNumberSet UsedBlocks;
    EntryCursor Cursor;
    BlockBytes Buffer{};
    Text Translation;
    bool WantTranslation = false;
    bool LoadFailed = false;
  };

  // Runs edit under Lock with a journal; undoes it when a write failed, or
  // when undoUnlessChanged is set and the edit did not change what it was
  // asked to.
  EditResult RunUndoable(const std::function<EditResult()>& edit, bool undoUnlessChanged);
  EditResult CheckNewEntry(const Text& word, const Text& translation, const Text& example) const;
  EditResult AddLocked(const Text& word, const Text& translation, const Text& example);
  EditResult AddAttempt(const Text& word, const Text& translation, const Text& example, bool& retry);
  EditResult FindPlace(const Text& word, Place& place);
  EditResult PlaceAtBlockStart(const Text& word, const EntryCursor& c, Place& place);
  EditResult PlaceInNewBlock(const Text& word, Place& place);
  EditResult PlaceAlone(const Text& word, const Text& translation, const Text& example);
  EditResult SplitBlock(bool& ok, bool& noSplitPoint);
  EditResult DeleteLocked(const Text& word);
  EditResult ModifyLocked(const Text& word, const Text& translation, const Text& example);

  // Room in the index area, counting a key that this addition replaced at
  // the longer of its old and new lengths.
  std::size_t IndexAreaBytes() const;
  bool RoomForSlot(const Text& word) const;
  bool ReplaceKey(std::uint16_t position, const Text& word);
  void RestoreReplacedKeys();
  void InsertIndexSlotAt(const Text& word, std::uint16_t position, std::uint16_t& block);
  void FixUpperSentinel();

  EditResult SeekFirstNotBelow(const Text& word, EntryCursor& c);
  EditResult MoveToBlockStart(std::uint16_t indexPos);
  EditResult LoadBlockForEdit(std::uint16_t block);
  EditResult CheckBlockSound();
  Text FollowingWord() const;
  void AdvanceCursor();

  EditResult WriteAt(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count);
  EditResult Sync();
  EditResult WriteIndexThenHeader();
  EditResult NotEditable() const;
  static EditResult WriteFailure(int error);
  static EditResult ReadFailure(std::uint32_t place, int error);
  void FindBlocker();

  State Snapshot() const;
  void Restore(const State& state);

  BlockNumberSet usedBlocks_;
  bool writable_ = false;
  int writeOpenError_ = 0;
  EditRefusal refusal_;
  // While an addition runs: index keys it replaced, with the blocks they
  // belong to, so that they can be put back and their room is kept.
  std::vector<IndexSlot> replacedKeys_;
  EditJournal* journal_ = nullptr;
};

}  // namespace quildo
