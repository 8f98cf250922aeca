#pragma once

// A dictionary file as one unit: its open, its lock, its stamp and the
// checks that follow another program's changes, the reads (through a
// mapping once a few blocks were read, and with an interrupted edit's
// journal laid over them), and the changes of it: writes kept in memory,
// then journalled, written, flushed and the journal removed.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dict/file_store.h"
#include "dict/pending_write.h"
#include "dict/rollback_journal.h"
#include "os/file.h"
#include "os/file_mapping.h"

namespace quildo {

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

// What a look at the file found since its stamp was taken.
enum class FileChange : std::uint8_t {
  None,
  Blocks,    // header and index as they were; only blocks may differ
  Content,   // changed: read everything again
  Replaced,  // the name went, or names another file: open the name again
};

// Why a commit stopped; with None it was made.
enum class CommitStop : std::uint8_t {
  None,
  JournalUnbuilt,    // the bytes to replace could not be read; nothing written
  JournalUnwritten,  // the journal could not be written; nothing written
  RolledBack,        // a write failed, and the file is as it was
  LeftToJournal,     // a write failed, and the journal puts the file back later
  FlushFailed,       // what the disk holds is unknown; the journal stays
};

struct CommitResult {
  CommitStop Stop = CommitStop::None;
  int Error = 0;      // of the step that stopped the commit
  int LeftError = 0;  // with LeftToJournal: why the rollback could not be finished
  // The journal's removal was not flushed: a power cut may still undo it.
  bool MayBeUndone = false;
};

class DictionaryFile {
 public:
  explicit DictionaryFile(FileStore& store = RealFiles()) : store_(store) {}
  DictionaryFile(const DictionaryFile&) = delete;
  DictionaryFile& operator=(const DictionaryFile&) = delete;

  // Opens name afresh, forgetting all that was known of the file before;
  // 0, errno, or an os::RefusedKind code.
  [[nodiscard]] int Open(const std::string& name, os::FileAccess access);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  os::FileAccess Access() const { return access_; }
  // A new open of the name forgets a failed flush.
  void ForgetFlushFailure() { flushError_ = 0; }
  // The name with its symbolic links resolved: the journal lies beside the
  // file, whatever name an edit came through.
  const std::string& ResolvedName() const { return resolvedName_; }
  std::string JournalPath() const { return JournalPathOf(resolvedName_); }
  FileStore& Store() const { return store_; }

  // ---- Reads ----
  // The reads of header and index come between BeginLoad and EndLoad,
  // under the file's lock (taken here unless a change holds it), after a
  // journal of an edit cut short was rolled back (when the file was opened
  // for writing) or laid over the reads. BeginLoad says whether EndLoad
  // must let go of a lock; EndLoad takes the stamp, keeping headBytes of
  // the file's start for a racy one.
  [[nodiscard]] bool BeginLoad(std::chrono::milliseconds wait);
  void EndLoad(bool unlock, std::size_t headBytes);

  // All reads of the file, with the journal's and the change's bytes over
  // the file's own: those of one block from the mapping where it holds
  // them, the others with a read.
  os::IoResult ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  os::IoResult ReadBlockAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  // The size now, or -1 with errno set.
  std::int64_t Size() const { return file_ ? file_->Size() : -1; }
  // 0 or errno (EBADF when not open).
  [[nodiscard]] int Stamp(os::FileStamp& stamp) const { return file_ ? file_->Stamp(stamp) : EBADF; }
  bool ReadsBlocksFromMapping() const { return mapping_.Mapped(); }
  void Unmap() { mapping_.Unmap(); }
  // The stamp as last taken, and whether a change soon after could have
  // kept it.
  const os::FileStamp& TakenStamp() const { return stamp_; }
  bool TakenStampRacy() const { return StampRacy(); }

  // ---- Following ----
  // Whether a look at asked is due: looks of one burst of typing share one,
  // at most one a millisecond.
  bool LookDue(std::int64_t asked) const;
  // Looks at the file (one fstat) and says what changed since the stamp;
  // with None or Blocks the stamp now counts from asked.
  FileChange Look(std::int64_t asked);
  // The clock the looks go by, in nanoseconds (the file times' clock).
  static std::int64_t ClockNs();

  // ---- The journal beside the file ----
  // The file is read as it was before an edit of it was cut short.
  bool InterruptedEdit() const { return interruptedEdit_; }
  const JournalNote& UnappliedJournal() const { return journalNote_; }
  // A journal that could not be read or applied (errno), else 0.
  int JournalError() const { return journalError_; }
  // A failed flush of the file (errno), else 0: until the next open, no
  // journal is applied or removed.
  int FlushError() const { return flushError_; }
  // Whether a journal was rolled back since the last call; told once.
  bool TakeRollBackNote() { return rolledBack_.exchange(false); }
  std::vector<std::string> StaleJournals() const;

  // ---- Changes ----
  // Takes the file's lock for a change; 0, ETIMEDOUT or errno.
  [[nodiscard]] int BeginChange(std::chrono::milliseconds wait);
  void EndChange();
  bool InChange() const { return inChange_; }
  // Whether name still names the open file.
  bool Names(const std::string& name) const;
  // Whether another program changed the file since the stamp was taken, or
  // left a journal beside it.
  bool ChangedSinceStamp() const;
  // Keeps a write for the commit; reads see it at once. A write of what
  // the file holds already is dropped. 0, or ENOLCK outside a change.
  [[nodiscard]] int Write(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count);
  std::size_t PendingWrites() const { return pending_.size(); }
  // Drops the writes after the first keep.
  void RollBack(std::size_t keep = 0);
  // Journal, writes, flush, journal removed.
  CommitResult Commit();

 private:
  // How much of the file the check before a write reads at a time.
  static constexpr std::size_t kComparePiece = 1024;
  // Whether the file as reads see it holds count bytes at offset already.
  bool Holds(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) const;
  void TakeJournal(bool locked);
  void TakeWholeJournal(const RollbackJournal& journal, bool locked, bool mayRepair);
  // Leaves a journal unapplied for reason, moving it aside when mayRepair.
  void SetJournalAside(bool mayRepair, std::string reason);
  void ForgetJournal();
  int RemoveJournal();
  CommitResult RollBackWrites(const RollbackJournal& journal, const std::vector<PendingWrite>& tried, int error);
  CommitResult FlushFailure(int error);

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

  static constexpr std::uint64_t kNoLimit = ~std::uint64_t{0};
  static constexpr std::int64_t kLookIntervalNs = 1000000;
  static constexpr std::uint8_t kReadsBeforeMapping = 4;

  FileStore& store_;
  std::unique_ptr<StoredFile> file_;
  std::string resolvedName_;
  os::FileAccess access_ = os::FileAccess::ReadOnly;
  // The file as it was when stamped, read-only: block reads copy from it
  // instead of reading the file. Let go when the stamp is taken with
  // another size or another program cut the file under it, and made (again)
  // by the block reads once a few were read, since a mapping costs more
  // than a read for a program that reads one block and ends; block reads
  // all run under the dictionary's lock.
  mutable os::FileMapping mapping_;
  mutable std::uint8_t readsBeforeMapping_ = kReadsBeforeMapping;

  // The bytes of an interrupted edit's journal, read over the file's own;
  // nothing is read at or past journalLimit_.
  std::vector<JournalRegion> journalOverlay_;
  std::uint64_t journalLimit_ = kNoLimit;
  bool interruptedEdit_ = false;
  // Atomic: a look-up on a worker thread may roll back a journal it finds.
  std::atomic<bool> rolledBack_{false};
  int journalError_ = 0;
  JournalNote journalNote_;
  int flushError_ = 0;

  bool inChange_ = false;
  std::vector<PendingWrite> pending_;

  os::FileStamp stamp_;
  std::int64_t stampTakenNs_ = 0;
  std::int64_t lookedNs_ = 0;  // when Look last looked at the file
  std::size_t headBytes_ = 0;
  std::string head_;  // the file's header and index area when stamped racy
};

}  // namespace quildo
