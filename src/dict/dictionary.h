#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "dict/format.h"
#include "dict/index_codec.h"
#include "dict/index_slots.h"
#include "dict/records.h"
#include "dict/rollback_journal.h"
#include "dict/text.h"
#include "os/file.h"
#include "os/file_mapping.h"
#include "os/recursive_timed_mutex.h"
#include "os/thread_annotations.h"

namespace quildo {

// Why a dictionary holds no entries although a file was named.
enum class DictionaryFault : std::uint8_t {
  None,
  CannotOpen,        // Error holds the errno, or an os::RefusedKind code
  HeaderUnreadable,  // fewer than 257 bytes, or the read failed (Error)
  BlockSizeInvalid,  // 0 or above 8192
  IndexSizeTooSmall, // cannot hold the index terminator
  IndexUnreadable,   // the index area is not in the file whole (Error)
};

struct DictionaryStatus {
  DictionaryFault Fault = DictionaryFault::None;
  int Error = 0;            // errno where the fault has one
  std::uint32_t Value = 0;  // the offending size, where the fault has one
  bool Ok() const { return Fault == DictionaryFault::None; }
};

// A short English description, e.g. "cannot open: No such file or directory".
std::string DescribeStatus(const DictionaryStatus& status);

// A journal found beside the file that was not applied.
enum class JournalFinding : std::uint8_t {
  None,
  SetAside,     // moved to MovedTo, where it refuses edits until discarded
  LeftInPlace,  // left where it is: found by a reader, or it could not be moved
};

struct JournalNote {
  JournalFinding Finding = JournalFinding::None;
  std::string Journal;  // where it was found
  std::string MovedTo;  // with SetAside
  std::string Reason;   // why it was not applied, an English sentence
};

// Whether a translation scan gives the processor away before each block
// (the window's worker, which also runs at the lowest priority), or runs
// straight through (the tool and the benchmarks).
enum class ScanPause { BeforeEachBlock, None };

// One dictionary file, read-only: the normalised header and the whole index
// in memory, one block buffer and a working cursor.
class Dictionary {
 public:
  Dictionary() = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  virtual ~Dictionary() = default;

  // Opens fileName read-only and loads its header and index. A file that
  // cannot be used leaves a dictionary without entries; Status() tells why.
  void Init(const Text& fileName);

  // Gives hits every entry whose translation contains term (an empty term
  // matches nothing), from the file's last entry back, until hits wants no
  // more. False when the scan could not run.
  virtual bool SearchTranslations(const Text& term, HitSink& hits,
                                  ScanPause pause = ScanPause::BeforeEachBlock);
  // Releases the index.
  virtual void Done();

  static void InitCursor(EntryCursor& cursor);

  std::uint16_t FindIndexSlot(const Text& key, std::uint16_t start) const;
  // The reading calls use the working cursor and block buffer: the caller
  // holds Lock (through a LockHold), or reads through an EntryReader.
  void Lookup(const Text& key, EntryCursor& saved) QUILDO_REQUIRES(lock_);
  void Next(ResultEntry& result, bool& found) QUILDO_REQUIRES(lock_);
  void FetchExample(ResultEntry& result) QUILDO_REQUIRES(lock_);

  // Reads header and index again when the file changed since they were
  // read, and opens the name again when it names another file now (or the
  // file was removed). Call under Lock before a look-up, an example fetch
  // or a scan; the check costs one fstat, made at most once a millisecond.
  // True when the dictionary was read again (Generation() then moved on).
  bool FollowFile() QUILDO_REQUIRES(lock_) {
    std::int64_t clockNs = FollowClockNs();
    return FollowFile(clockNs);
  }
  // The same with a reading of FollowClockNs shared by the checks of
  // several dictionaries in a row. It may be older by the work done since
  // it was read, which must hold nothing slow: the caller reads it again
  // after a wait for a lock, and this reads it again after it looked at the
  // file.
  bool FollowFile(std::int64_t& clockNs) QUILDO_REQUIRES(lock_);
  // The clock the file checks go by, in nanoseconds (the file times' clock).
  static std::int64_t FollowClockNs();
  // The file was read as it was before an edit of it was cut short: a
  // journal of that edit lies beside it and no edit has rolled it back.
  bool InterruptedEdit() const { return interruptedEdit_; }
  // A journal beside the file that did not belong to it as it is (another
  // file's, one that the file no longer fits, or one that fails its own
  // checks): never applied, and the file is read as it is.
  const JournalNote& UnappliedJournal() const { return journalNote_; }
  // The journal beside the file itself, the file named with its links
  // resolved.
  std::string JournalPath() const { return JournalPathOf(resolvedName_); }
  const std::string& ResolvedName() const { return resolvedName_; }
  // Whether blocks are copied from a mapping of the file by now.
  bool ReadsBlocksFromMapping() const { return mapping_.Mapped(); }

  const Text& Name() const { return FileName; }
  const DictionaryStatus& Status() const { return status_; }
  const IndexWalk& Walk() const { return walk_; }
  // The order of the index as the walk of the area found it, while the
  // index is as it was read; else nullptr.
  const IndexOrder* OrderAsRead() const { return Index.AsRead() ? &walk_.Order : nullptr; }
  const format::HeaderBytes& HeaderBytes() const { return Header; }
  std::uint16_t Version() const { return HeaderWord(format::kVersionOffset); }
  std::uint16_t BlockSize() const { return HeaderWord(format::kBlockSizeOffset); }
  std::uint16_t IndexSize() const { return HeaderWord(format::kIndexSizeOffset); }
  // The number of index entries found by the walk, whatever the header says.
  std::uint16_t IndexCount() const { return static_cast<std::uint16_t>(Index.size() - 2); }
  std::uint16_t StoredIndexCount() const { return HeaderWord(format::kIndexCountOffset); }
  std::uint16_t EntryCount() const { return entryCount_; }
  std::uint16_t BlockCount() const { return blockCount_; }
  // Slots 0..IndexCount()+1; 0 and IndexCount()+1 are the sentinels.
  IndexSlot IndexAt(std::uint16_t position) const { return Index.Slot(position); }
  // The same slot's parts, without a copy: the view lasts until the index
  // changes.
  std::string_view IndexWord(std::uint16_t position) const { return Index.Word(position); }
  std::uint16_t IndexBlock(std::uint16_t position) const { return Index.Block(position); }
  const EntryCursor& WorkingCursor() const { return Cursor; }

  // The file's size now, or -1 with errno set.
  std::int64_t FileSize() const { return DataFile.Size(); }

  // Reads block into buffer (BlockSize() bytes); false when the read fails
  // or comes short. Touches neither the block buffer nor the cursor.
  bool ReadBlock(std::uint16_t block, std::uint8_t* buffer) const;
  // The same, but returns how many of the block's bytes the file gave (0
  // when the read failed); the rest of buffer is left as it was.
  std::size_t ReadBlockBytes(std::uint16_t block, std::uint8_t* buffer) const;

  // Held by whoever uses the working cursor and block buffer (look-up,
  // iteration, example fetch) and, in the editable dictionary, around every
  // scan, edit and write-back; its owner may take it again.
  static constexpr std::chrono::milliseconds kLockWait{60000};
  os::RecursiveTimedMutex& Lock() QUILDO_RETURN_CAPABILITY(lock_) { return lock_; }
  // How long a request for Lock waits (kLockWait unless changed).
  std::chrono::milliseconds LockWait() const { return lockWait_; }
  void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
  // Counts the edits made to this dictionary in memory and the times it
  // was read again from a changed file, so that a cursor saved before one
  // is known to be stale. Changed under Lock.
  std::uint32_t Generation() const { return generation_.load(std::memory_order_relaxed); }

 protected:
  using BlockBytes = std::array<std::uint8_t, format::kMaxBlockSize>;

  // The steps of opening and reading, on the working cursor and block
  // buffer: callers outside go through Init, Lookup, Next and FetchExample.
  void ReadHeader();
  virtual void LoadIndex();
  void LoadBlock(std::uint16_t block);
  void ResetCursor() { InitCursor(Cursor); }
  void DecodeEntry();
  // From the decoded entry at the cursor, on to the first entry of the
  // block whose headword is not below key (or the block's end).
  void WalkTo(const Text& key);
  // To the start of the next slot's block, read into the block buffer.
  void NextBlock();

  // The body shared by both kinds of dictionary: open, header, index, cursor.
  void Open(const Text& fileName, os::FileAccess access);
  // Header and index, read under the file's lock so that no edit of
  // another program is half-way through. A journal of an edit that was cut
  // short is rolled back into a file opened for writing; a file opened for
  // reading is read as the journal says it was.
  void LoadFromFile();
  // All reads of the file, with overlay_ over the file's bytes: those of
  // one block from the mapping where it holds them, the others with a read.
  os::IoResult ReadFileAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  os::IoResult ReadBlockAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  os::IoResult WithOverlay(std::uint64_t offset, void* buffer, std::size_t count, os::IoResult read) const;
  // Notes the file's stamp and first bytes as they are now read, and lets
  // go of a mapping that is not as long as the stamp says the file is.
  void TakeStamp();
  // Lets go of a mapping that is cut or not as long as the stamp says the
  // file is; the next block reads make one anew.
  void DropStaleMapping();
  // A block to be read: once a few have been read with a system call each,
  // the file is mapped and further blocks are copied from the mapping.
  void MapForBlockReads() const;
  // Whether the header and index area in the file still hold the bytes
  // they held when the stamp was taken.
  bool HeadUnchanged() const;
  // Whether a change made soon after the stamp could have kept it (file
  // times are only so fine).
  bool StampRacy() const;
  // Reads everything again (opening the name again when reopen is set).
  void Reload(bool reopen);
  // FollowFile's look at the file, asked at that time; true when it was
  // read again.
  bool CheckFile(std::int64_t asked) QUILDO_REQUIRES(lock_);
  std::uint16_t HeaderWord(std::size_t offset) const { return format::GetWord(Header.data() + offset); }
  // BlockSize() when the dictionary is usable, else 0, so that nothing is
  // ever decoded past the block buffer.
  std::uint16_t ValidBlockSize() const { return status_.Ok() ? BlockSize() : 0; }

  Text FileName;
  // FileName with its symbolic links resolved when it was opened: the
  // journal lies beside the file, whatever name an edit came through.
  std::string resolvedName_;
  os::File DataFile;
  // The file as it was when stamped, read-only: block reads copy from it
  // instead of reading the file. Let go when the stamp is taken with
  // another size or another program cut the file under it, and made (again)
  // by the block reads once a few were read, since a mapping costs more
  // than a read for a program that reads one block and ends; block reads
  // all run under the dictionary's lock.
  mutable os::FileMapping mapping_;
  mutable std::uint8_t readsBeforeMapping_ = kReadsBeforeMapping;
  DictionaryStatus status_;
  IndexWalk walk_;
  format::HeaderBytes Header{};
  std::uint16_t entryCount_ = 0;
  std::uint16_t blockCount_ = 0;
  IndexSlots Index;
  BlockBytes BlockBuffer{};
  EntryCursor Cursor;
  // Whether the last LoadBlock found the block unreadable and left zeros;
  // an edit must never write such a buffer back.
  bool LoadFailed = false;
  // Atomic: a look-up that finds the file changed moves it on its thread.
  std::atomic<std::uint32_t> generation_{0};

  os::FileAccess access_ = os::FileAccess::ReadOnly;
  // Bytes read over the file's own: a journal's, or an edit's writes that
  // are not yet in the file; nothing is read at or past overlayLimit_.
  std::vector<JournalRegion> overlay_;
  std::uint64_t overlayLimit_ = kNoLimit;
  bool interruptedEdit_ = false;
  // Atomic: a look-up on a worker thread may roll back a journal it finds.
  std::atomic<bool> rolledBack_{false};
  int journalError_ = 0;  // a journal that could not be read or applied
  JournalNote journalNote_;
  // A flush of the file failed: what the disk holds is unknown, so the
  // journal is neither applied nor removed by this dictionary, and edits
  // are refused, until the file is opened anew (Init).
  int flushError_ = 0;
  // Set while an edit holds the file's lock.
  bool fileLocked_ = false;
  os::FileStamp stamp_;
  std::int64_t stampTakenNs_ = 0;
  std::int64_t checkedNs_ = 0;  // when FollowFile last looked at the file
  static constexpr std::int64_t kFollowIntervalNs = 1000000;
  static constexpr std::uint8_t kReadsBeforeMapping = 4;
  std::string head_;  // the file's header and index area when stamped racy

  static constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};

 private:
  void TakeJournal(bool locked);
  void TakeWholeJournal(RollbackJournal& journal, bool locked, bool mayRepair);
  // Leaves a journal unapplied for reason, moving it aside when mayRepair.
  void SetJournalAside(bool mayRepair, std::string reason);

  os::RecursiveTimedMutex lock_;
  std::chrono::milliseconds lockWait_ = kLockWait;
};

}  // namespace quildo
