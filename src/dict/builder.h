#pragma once

// Builds the bytes of a complete new dictionary file from a list of entries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dict/build_entry_list.h"
#include "dict/format.h"
#include "dict/text.h"

namespace quildo {

struct BuildEntry {
  Text Word;
  Text Translation;
  Text Example;  // empty: the entry has no example
};

// The limits of the format that a build meets.
inline constexpr std::size_t kMinBuildBlockSize = 16;     // smaller blocks hold too few entries
inline constexpr std::size_t kMaxIndexAreaSize = 0xFFFF;  // the header holds it in 16 bits

// The index area of a new file that is to be edited: room for a full index
// of headwords of this length, so that later additions do not run out of
// it soon.
inline constexpr std::size_t kRoomyHeadwordBytes = 12;
inline constexpr std::size_t kRoomyIndexSize =
    format::kMaxIndexEntries * (kRoomyHeadwordBytes + format::kIndexEntryOverhead) + format::kIndexTerminatorSize;

// What a build does with entries that the file cannot hold: one that is no
// valid entry or does not fit an empty block, and those that sort after the
// last one that fits when the blocks reach 4096 or the index area is full.
enum class BuildOverflow : std::uint8_t {
  Refuse,    // the build fails and names the first such entry
  LeaveOut,  // the file holds the others; BuildResult::LeftOut names these
};

struct BuildOptions {
  // High byte major, low byte minor. Major 0 has the older header layout;
  // major 3 stores the block size in units of 16 bytes.
  std::uint16_t Version = 0x0100;
  std::size_t BlockSize = 1024;
  // Length of the index area; 0 makes it just large enough. A larger area
  // leaves room for blocks that later edits add.
  std::size_t IndexSize = 0;
  // With IndexSize 0: the area is at least this large, so that later
  // additions find room in it.
  std::size_t MinIndexSize = 0;
  BuildOverflow Overflow = BuildOverflow::Refuse;
  // When it holds 256 bytes: the header starts from them instead of zeros,
  // so that the bytes the format leaves to others are kept; the fields the
  // build sets are written over them.
  std::vector<std::uint8_t> BaseHeader;
};

enum class BuildFailure : std::uint8_t {
  None,
  BadBlockSize,   // outside 16..8192, or not a multiple of 16 for major 3
  BadIndexSize,   // over 65535
  EmptyHeadword,  // Entry names it
  ZeroByte,       // a zero byte inside a field; Entry names it
  EntryTooLarge,  // does not fit an empty block; Entry names it
  TooManyBlocks,  // more than 4096
  IndexTooLarge,  // over the given index size, or over 65535 bytes
  TooManyFiles,   // a split build would need more files than it may write
};

// An entry that a LeaveOut build did not take.
struct LeftOutEntry {
  std::size_t Entry = 0;  // input position, from 0
  BuildFailure Reason = BuildFailure::None;
  std::string Message;  // as BuildResult::Message
};

struct BuildResult {
  BuildFailure Failure = BuildFailure::None;
  // Input position (from 0) of the entry that was refused.
  std::optional<std::size_t> Entry;
  // A short English reason, e.g. "needs 600 bytes with the end mark, but a
  // block holds 512"; it does not name the entry.
  std::string Message;

  std::vector<std::uint8_t> Bytes;  // the whole file
  std::uint16_t BlockCount = 0;
  std::uint16_t IndexSize = 0;
  std::size_t EntryCount = 0;  // entries in the file
  // With BuildOverflow::LeaveOut: the entries left out, in input order.
  std::vector<LeftOutEntry> LeftOut;

  bool Ok() const { return Failure == BuildFailure::None; }
};

// Why options cannot be used for a build, or nothing when they can.
std::optional<std::string> ProblemWithOptions(const BuildOptions& options);

// Sorts the entries in byte order of their headwords (equal headwords keep
// their input order), packs them into blocks in one pass and lays out header,
// index area and blocks. Nothing is written anywhere.
BuildResult BuildDictionary(const std::vector<BuildEntry>& entries, const BuildOptions& options = {});
BuildResult BuildDictionary(const BuildEntryList& entries, const BuildOptions& options = {});

// A build that may divide the entries among several files rather than leave
// any out: each file is a complete dictionary of a run of headwords that
// follows the run of the file before it, and equal headwords stay in one
// file. Entries that no block holds are left out, as with LeaveOut.
struct SplitOptions {
  BuildOptions Layout;  // Overflow is not used
  // Block sizes to try, smallest first: the first at which every entry goes
  // into one file is taken, else the last; empty: Layout.BlockSize alone.
  std::vector<std::size_t> BlockSizes;
  std::size_t MaxFiles = 1;
};

class SplitBuild {
 public:
  // Sorts and packs; no file's bytes are laid out yet.
  static SplitBuild Plan(const BuildEntryList& entries, const SplitOptions& options);

  bool Ok() const { return failure_ == BuildFailure::None; }
  BuildFailure Failure() const { return failure_; }
  const std::string& Message() const { return message_; }
  std::size_t BlockSize() const { return options_.BlockSize; }
  // With TooManyFiles too: how many files the entries would need.
  std::size_t FileCount() const { return files_.size(); }
  std::size_t EntriesInFile(std::size_t file) const;
  std::size_t BlocksInFile(std::size_t file) const { return files_[file].Blocks.size(); }
  // In input order, as BuildResult::LeftOut.
  const std::vector<LeftOutEntry>& LeftOut() const { return leftOut_; }
  // The whole file; LeftOut of the result is empty.
  BuildResult LayOutFile(std::size_t file) const;

  struct Range {
    std::size_t Begin = 0;
    std::size_t End = 0;
  };
  struct File {
    std::vector<Range> Blocks;  // positions in the sorted order
  };

 private:
  const BuildEntryList* entries_ = nullptr;
  BuildOptions options_;
  BuildFailure failure_ = BuildFailure::None;
  std::string message_;
  std::vector<std::uint32_t> sorted_;  // entry positions in headword order
  std::vector<File> files_;
  std::vector<LeftOutEntry> leftOut_;
};

}  // namespace quildo
