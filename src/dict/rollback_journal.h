#pragma once

// The file beside a dictionary that holds, while an edit changes the
// dictionary, the bytes the edit overwrites and the dictionary's length.
// It is written and flushed before the first byte of the dictionary
// changes and removed once the dictionary is flushed, so that a journal
// found later belongs to an edit cut short, which it undoes.
//
// A journal is applied only to the file it was written for, as the edit
// may have left it: it names the file's device and inode, and holds, for
// every piece of the stretches the edit writes, checksums of what the
// piece holds after each write of the edit that changes it. A file of
// another identity, of a length the edit could not have left, or with a
// piece that holds neither the bytes the edit replaced nor any state its
// writes gave it, does not fit: rolling back would overwrite bytes that
// someone else wrote. A journal cut short while it was written is known by
// its declared length; the dictionary had not been touched then.

#include <cstdint>
#include <string>
#include <vector>

#include "dict/file_store.h"
#include "dict/pending_write.h"
#include "os/file.h"

namespace quildo {

// Bytes a journal puts back at an offset of the dictionary file.
struct JournalRegion {
  std::uint32_t Offset = 0;
  std::vector<std::uint8_t> Bytes;
};

// Pieces of an extent are cut at file offsets that are multiples of this,
// the smallest unit a disk writes whole, so that a write torn by a power
// cut or a kill leaves each piece in one of the states the sums name.
inline constexpr std::uint32_t kJournalPieceBytes = 512;

// One stretch of the file that the edit's writes cover, overlapping and
// adjoining writes merged.
struct JournalExtent {
  std::uint32_t Offset = 0;
  std::uint32_t Length = 0;
  // The bytes before the edit: those below the old length, so fewer than
  // Length when the edit writes past the file's old end.
  std::vector<std::uint8_t> Before;
  // For each piece in order, the CRC-32 of what it holds after each write
  // that changes it (what lies past the old end counted as zeros until
  // written).
  std::vector<std::vector<std::uint32_t>> PieceSums;
};

struct RollbackJournal {
  std::uint64_t Device = 0;  // the dictionary file's identity
  std::uint64_t Inode = 0;
  std::uint64_t Length = 0;     // the dictionary's length before the edit
  std::uint64_t NewLength = 0;  // and after it
  std::vector<JournalExtent> Extents;

  // The bytes a rollback puts back, for reads of the file as it was.
  std::vector<JournalRegion> BeforeRegions() const;
};

enum class JournalState : std::uint8_t {
  Absent,
  Whole,       // a journal of an edit cut short, or of one running now
  Torn,        // cut short while it was written; the dictionary is as before
  Damaged,     // not a journal this program wrote whole: never applied, never removed
  Unreadable,  // there, but could not be read (Error)
};

// DICT + "-journal".
std::string JournalPathOf(const std::string& dictionaryPath);

// The journal of writes about to be made, in this order, to file, whose
// bytes before them are read from it; 0 or errno.
[[nodiscard]] int BuildJournal(const StoredFile& file, const std::vector<PendingWrite>& writes,
                               RollbackJournal& journal);

std::string EncodeJournal(const RollbackJournal& journal);
// Whole, Torn or Damaged; journal is filled when Whole.
JournalState DecodeJournal(const std::string& bytes, RollbackJournal& journal);

JournalState ReadJournal(const FileStore& store, const std::string& path, RollbackJournal& journal, int& error);
JournalState ReadJournal(const std::string& path, RollbackJournal& journal, int& error);

// Whether a journal fits the file as it is now, and if not, why not.
enum class JournalMismatch : std::uint8_t {
  None,
  OtherFile,   // written for another file (another device or inode)
  Length,      // the file is shorter or longer than the edit could leave it
  Bytes,       // a piece holds bytes the edit neither replaced nor wrote
  Unreadable,  // the file could not be read (Error)
};

struct JournalFit {
  JournalMismatch Mismatch = JournalMismatch::None;
  std::uint64_t Offset = 0;  // with Bytes: where the piece starts
  std::int64_t FileLength = 0;
  std::uint64_t Device = 0;  // the file's identity
  std::uint64_t Inode = 0;
  int Error = 0;
  bool Fits() const { return Mismatch == JournalMismatch::None; }
};

JournalFit CheckJournalFits(const StoredFile& file, const RollbackJournal& journal);
JournalFit CheckJournalFits(const os::File& file, const RollbackJournal& journal);

// E.g. "it was written for another file (device 2049, inode 1234), not for
// this one (device 2049, inode 5678)".
std::string DescribeJournalFit(const RollbackJournal& journal, const JournalFit& fit);
// What a journal holds, in a line: identity, lengths and stretches.
std::string DescribeJournal(const RollbackJournal& journal);

// Puts the journal's bytes back into file and cuts it to the old length,
// then flushes it; 0 or the first errno. Only for a journal that fits.
[[nodiscard]] int ApplyJournal(const StoredFile& file, const RollbackJournal& journal);

}  // namespace quildo
