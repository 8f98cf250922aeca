#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "dict/dictionary_file.h"
#include "dict/format.h"
#include "dict/index_codec.h"
#include "dict/index_slots.h"
#include "dict/records.h"
#include "dict/text.h"
#include "os/recursive_timed_mutex.h"
#include "os/thread_annotations.h"

namespace quildo {

// Why a dictionary holds no entries although a file was named.
enum class DictionaryFault : std::uint8_t {
  None,
  CannotOpen,         // Error holds the errno, or an os::RefusedKind code
  HeaderUnreadable,   // fewer than 257 bytes, or the read failed (Error)
  BlockSizeInvalid,   // 0 or above 8192
  IndexSizeTooSmall,  // cannot hold the index terminator
  IndexUnreadable,    // the index area is not in the file whole (Error)
};

struct DictionaryStatus {
  DictionaryFault Fault = DictionaryFault::None;
  int Error = 0;            // errno where the fault has one
  std::uint32_t Value = 0;  // the offending size, where the fault has one
  bool Ok() const { return Fault == DictionaryFault::None; }
};

// A short English description, e.g. "cannot open: No such file or directory".
std::string DescribeStatus(const DictionaryStatus& status);

// Whether a translation scan gives the processor away before each block
// (the window's worker, which also runs at the lowest priority), or runs
// straight through (the tool and the benchmarks).
enum class ScanPause { BeforeEachBlock, None };

// One dictionary file, read-only: the normalised header and the whole index
// in memory, over the file itself. Readers bring their own cursors and
// block buffers (BlockCursor).
class Dictionary {
 public:
  explicit Dictionary(FileStore& store = RealFiles()) : file_(store) {}
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  virtual ~Dictionary() = default;

  // Opens fileName read-only and loads its header and index. A file that
  // cannot be used leaves a dictionary without entries; Status() tells why.
  void Init(const Text& fileName);

  // Gives hits every entry whose translation contains term where match
  // allows (an empty term matches nothing), from the file's last entry
  // back; once hits takes no more, the rest are only counted. False when
  // the scan could not run.
  virtual bool SearchTranslations(const Text& term, HitSink& hits, ScanPause pause = ScanPause::BeforeEachBlock,
                                  TermMatch match = TermMatch::Anywhere);
  // Releases the index.
  virtual void Done();

  static void InitCursor(EntryCursor& cursor);
  // A reader as a new one is: nothing to resume from, no block read.
  static void InitCursor(BlockCursor& reader);
  // Nothing to resume from, but the reader's block kept: a look-up reads it
  // again only when it is stale or another block is wanted.
  static void ForgetResumePoint(BlockCursor& reader) { InitCursor(reader.Mark); }

  std::uint16_t FindIndexSlot(const Text& key, std::uint16_t start) const QUILDO_REQUIRES(lock_);
  // The reading calls: each reader brings its own cursor, and the lock is
  // held only while the index is searched and a block is copied into the
  // reader, so that readers on many threads walk their blocks at once.
  // They take the lock themselves (a caller that holds it takes it again).
  //
  // Puts reader on the first entry whose headword is not below key,
  // resuming from the reader's last look-up when key sorts above it. False,
  // with reader.TimedOut set, when the lock was not had within LockWait.
  bool Lookup(const Text& key, BlockCursor& reader);
  // The same after FollowFile(clockNs) under the same hold of the lock.
  bool FollowAndLookup(const Text& key, BlockCursor& reader, std::int64_t& clockNs);
  // The entry at reader (its example is not fetched) into result, and on
  // past it; false after the last, or with reader.TimedOut when the next
  // block could not be had. An edit or a reload since the look-up makes the
  // reader go on in the dictionary as it is now, after the last headword
  // it passed.
  bool Next(BlockCursor& reader, ResultEntry& result);
  // The example of an entry that reader gave, or empty: from the reader's
  // block when the entry is in it, else read under the lock. False when the
  // lock was not had.
  bool FetchExample(const BlockCursor& reader, ResultEntry& result);
  // The same for an entry whose reader is gone: its block is read again.
  bool FetchExample(ResultEntry& result);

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
  static std::int64_t FollowClockNs() { return DictionaryFile::ClockNs(); }
  // The file was read as it was before an edit of it was cut short: a
  // journal of that edit lies beside it and no edit has rolled it back.
  bool InterruptedEdit() const;
  // A journal beside the file that did not belong to it as it is (another
  // file's, one that the file no longer fits, or one that fails its own
  // checks): never applied, and the file is read as it is.
  JournalNote UnappliedJournal() const;
  // The journal beside the file itself, the file named with its links
  // resolved.
  std::string JournalPath() const;
  std::string ResolvedName() const;
  // Whether blocks are copied from a mapping of the file by now.
  bool ReadsBlocksFromMapping() const;
  // The file's stamp as the dictionary last took it (reading header and
  // index, or looking at the file since), so that what was made from the
  // file as it read it can be known again; racy when a change soon after
  // could have kept the stamp.
  const os::FileStamp& StampAsRead(bool& racy) const QUILDO_REQUIRES(lock_) {
    racy = file_.TakenStampRacy();
    return file_.TakenStamp();
  }

  // Set by Init only, before the dictionary is shared with other threads
  // (a reload opens the same name again), so it is read without the lock.
  const Text& Name() const { return FileName; }

  // The state below is replaced when the file is read again, which a
  // look-up on another thread may do at any time. The calls that give a
  // value take the lock for the moment they read it, so that callers on
  // any thread need no hold of their own (a walk over the slots that must
  // see one index holds Lock across it); those that give a view into the
  // state require the lock, for the view lasts only until the next reload.
  DictionaryStatus Status() const;
  const IndexWalk& Walk() const QUILDO_REQUIRES(lock_) { return walk_; }
  // The order of the index as the walk of the area found it, while the
  // index is as it was read; else nullptr.
  const IndexOrder* OrderAsRead() const QUILDO_REQUIRES(lock_) { return Index.AsRead() ? &walk_.Order : nullptr; }
  const format::HeaderBytes& HeaderBytes() const QUILDO_REQUIRES(lock_) { return Header; }
  std::uint16_t Version() const { return LockedHeaderWord(format::kVersionOffset); }
  std::uint16_t BlockSize() const { return LockedHeaderWord(format::kBlockSizeOffset); }
  std::uint16_t IndexSize() const { return LockedHeaderWord(format::kIndexSizeOffset); }
  // The number of index entries found by the walk, whatever the header says.
  std::uint16_t IndexCount() const;
  std::uint16_t StoredIndexCount() const { return LockedHeaderWord(format::kIndexCountOffset); }
  std::uint16_t EntryCount() const;
  std::uint16_t BlockCount() const;
  // Slots 0..IndexCount()+1; 0 and IndexCount()+1 are the sentinels.
  IndexSlot IndexAt(std::uint16_t position) const;
  // The same slot's parts, without a copy: the view lasts until the index
  // changes.
  std::string_view IndexWord(std::uint16_t position) const QUILDO_REQUIRES(lock_) { return Index.Word(position); }
  // All slots, for a walk over them under one hold of the lock.
  const IndexSlots& Slots() const QUILDO_REQUIRES(lock_) { return Index; }
  std::uint16_t IndexBlock(std::uint16_t position) const;

  // The file's size now, or -1 with errno set.
  std::int64_t FileSize() const;

  // Reads block into buffer (BlockSize() bytes); false when the read fails
  // or comes short. Touches neither the block buffer nor the cursor. Both
  // take the lock, for a block read may make or drop the file's mapping.
  bool ReadBlock(std::uint16_t block, std::uint8_t* buffer) const;
  // The same, but returns how many of the block's bytes the file gave (0
  // when the read failed); the rest of buffer is left as it was.
  std::size_t ReadBlockBytes(std::uint16_t block, std::uint8_t* buffer) const;
  // The blocks of the index's slots from first on whose blocks follow each
  // other in the file, at most maxBlocks of them, into buffer (BlockSize()
  // bytes each) with one read; returns how many. A block the file does not
  // hold whole is zeroed, so that it holds no entries. 0 when first is past
  // the last slot or the dictionary is unusable.
  std::uint16_t ReadSlotRun(std::uint16_t first, std::uint16_t maxBlocks, std::uint8_t* buffer) const
      QUILDO_REQUIRES(lock_);

  // Guards the index, the header and the file's state: held while a reader
  // searches the index and copies a block, around each run of a scan, and
  // in the editable dictionary around every edit and write-back; its owner
  // may take it again.
  static constexpr std::chrono::milliseconds kLockWait{60000};
  // Const too: a reader that only looks holds it as well.
  os::RecursiveTimedMutex& Lock() const QUILDO_RETURN_CAPABILITY(lock_) { return lock_; }
  // How long a request for Lock waits (kLockWait unless changed).
  std::chrono::milliseconds LockWait() const { return lockWait_; }
  void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
  // Counts the edits made to this dictionary in memory and the times it
  // was read again from a changed file, so that a cursor saved before one
  // is known to be stale. Changed under Lock.
  std::uint32_t Generation() const { return generation_.load(std::memory_order_relaxed); }
  // Moves on with every edit, every reload and every change of the file's
  // blocks seen, so that a reader knows its block as stale. Changed under
  // Lock.
  std::uint32_t BlockEpoch() const { return blockEpoch_.load(std::memory_order_relaxed); }

 protected:
  using BlockBytes = quildo::BlockBytes;

  // The steps of opening and reading: callers outside go through Init,
  // Lookup, Next and FetchExample.
  void ReadHeader() QUILDO_REQUIRES(lock_);
  virtual void LoadIndex() QUILDO_REQUIRES(lock_);
  // Copies block into reader under the lock, noting the epoch and size it
  // was read at.
  void LoadBlock(BlockCursor& reader, std::uint16_t block) QUILDO_REQUIRES(lock_);
  // Readers' blocks from before now are stale.
  void ForgetBlocks() { blockEpoch_.store(NewBlockEpoch(), std::memory_order_relaxed); }
  // Epochs are drawn from one count for all dictionaries, so that a reader
  // kept while its dictionary was closed and another opened in its place
  // never takes its block for one of the new dictionary's. Never 0.
  static std::uint32_t NewBlockEpoch();
  // The look-up's part under the lock: the index searched from the
  // reader's resume point, and the block it names copied in.
  void PlaceAtKey(const Text& key, BlockCursor& reader) QUILDO_REQUIRES(lock_);
  // The look-up's part on the reader's own block.
  static void DecodeEntry(BlockCursor& reader);
  // From the decoded entry at the cursor, on to the first entry of the
  // block whose headword is not below key (or the block's end).
  static void WalkTo(BlockCursor& reader, const Text& key);
  // Look-up as one step, all of it under the lock the caller holds.
  void LookupLocked(const Text& key, BlockCursor& reader) QUILDO_REQUIRES(lock_);
  // To the start of the next slot's block, read into the reader.
  void NextBlock(BlockCursor& reader) QUILDO_REQUIRES(lock_);
  // Next at the end of the reader's block: on to the next block, or, when
  // the dictionary changed since the reader's block was read, to the first
  // entry above the last headword passed. False at the end of the entries.
  bool StepToNextBlock(BlockCursor& reader) QUILDO_REQUIRES(lock_);

  // The body shared by both kinds of dictionary: open, header, index, cursor.
  void Open(const Text& fileName, os::FileAccess access) QUILDO_REQUIRES(lock_);
  // Open's part after the name is set: Reload opens the same name again
  // without writing it, for other threads read it without the lock.
  void OpenFile(os::FileAccess access) QUILDO_REQUIRES(lock_);
  // Header and index, read under the file's lock so that no edit of
  // another program is half-way through.
  void LoadFromFile() QUILDO_REQUIRES(lock_);
  // All reads of the file, through the file's reads.
  os::IoResult ReadFileAt(std::uint64_t offset, void* buffer, std::size_t count) const QUILDO_REQUIRES(lock_) {
    return file_.ReadAt(offset, buffer, count);
  }
  os::IoResult ReadBlockAt(std::uint64_t offset, void* buffer, std::size_t count) const QUILDO_REQUIRES(lock_) {
    return file_.ReadBlockAt(offset, buffer, count);
  }
  // ReadBlock and ReadBlockBytes for a caller that holds the lock.
  bool ReadBlockLocked(std::uint16_t block, std::uint8_t* buffer) const QUILDO_REQUIRES(lock_);
  std::size_t ReadBlockBytesLocked(std::uint16_t block, std::uint8_t* buffer) const QUILDO_REQUIRES(lock_);
  // Reads everything again (opening the name again when reopen is set).
  void Reload(bool reopen) QUILDO_REQUIRES(lock_);
  // FollowFile's look at the file, asked at that time; true when it was
  // read again.
  bool CheckFile(std::int64_t asked) QUILDO_REQUIRES(lock_);
  std::uint16_t HeaderWord(std::size_t offset) const QUILDO_REQUIRES(lock_) {
    return format::GetWord(Header.data() + offset);
  }
  // HeaderWord for callers that do not hold the lock.
  std::uint16_t LockedHeaderWord(std::size_t offset) const;
  // BlockSize() when the dictionary is usable, else 0, so that nothing is
  // ever decoded past the block buffer.
  std::uint16_t ValidBlockSize() const QUILDO_REQUIRES(lock_) {
    return status_.Ok() ? HeaderWord(format::kBlockSizeOffset) : 0;
  }
  std::uint16_t IndexCountLocked() const QUILDO_REQUIRES(lock_) { return static_cast<std::uint16_t>(Index.size() - 2); }
  // For code the analysis cannot follow into (an edit run through a
  // std::function under its caller's hold): checked in debug builds, and
  // tells the analysis that the lock is held from here on.
  void AssertLockHeld() const QUILDO_ASSERT_CAPABILITY(lock_);

  // Mutable: Lock() is const, so that readers given a const dictionary
  // can hold it. Protected for the derived dictionary's annotations.
  mutable os::RecursiveTimedMutex lock_;
  Text FileName;
  // The mapping and the read counter in the file change with block reads,
  // so even the const reads of it need the lock.
  DictionaryFile file_ QUILDO_GUARDED_BY(lock_);
  DictionaryStatus status_ QUILDO_GUARDED_BY(lock_);
  IndexWalk walk_ QUILDO_GUARDED_BY(lock_);
  format::HeaderBytes Header QUILDO_GUARDED_BY(lock_){};
  std::uint16_t entryCount_ QUILDO_GUARDED_BY(lock_) = 0;
  std::uint16_t blockCount_ QUILDO_GUARDED_BY(lock_) = 0;
  IndexSlots Index QUILDO_GUARDED_BY(lock_);
  // Atomic: a look-up that finds the file changed moves it on its thread.
  std::atomic<std::uint32_t> generation_{0};
  std::atomic<std::uint32_t> blockEpoch_{NewBlockEpoch()};

 private:
  std::chrono::milliseconds lockWait_ = kLockWait;
};

}  // namespace quildo
