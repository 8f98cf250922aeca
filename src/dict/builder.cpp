#include "dict/builder.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "dict/entry_codec.h"
#include "dict/format.h"
#include "dict/index_codec.h"

namespace quildo {

namespace {

using BlockRange = SplitBuild::Range;

// A run of entries in headword order: positions into the entry list.
struct SortedEntries {
  const BuildEntryList* List = nullptr;
  const std::uint32_t* At = nullptr;
  std::size_t Count = 0;

  std::size_t size() const { return Count; }
  bool empty() const { return Count == 0; }
  std::string_view Word(std::size_t k) const { return List->Word(At[k]); }
  std::string_view Translation(std::size_t k) const { return List->Translation(At[k]); }
  std::string_view Example(std::size_t k) const { return List->Example(At[k]); }
  SortedEntries From(std::size_t k) const { return {List, At + k, Count - k}; }
};

// How far the blocks may grow before the entries that follow are left out.
struct PackLimits {
  std::size_t MaxBlocks = SIZE_MAX;
  std::size_t MaxIndexBytes = SIZE_MAX;
};

struct Packing {
  std::vector<BlockRange> Blocks;
  // Sorted entries [0, Packed) are in the blocks; the rest met a limit.
  std::size_t Packed = 0;
  BuildFailure StoppedBy = BuildFailure::None;
};

BuildResult Refuse(BuildFailure failure, std::string message, std::optional<std::size_t> entry = {}) {
  BuildResult result;
  result.Failure = failure;
  result.Entry = entry;
  result.Message = std::move(message);
  return result;
}

std::uint8_t Major(std::uint16_t version) { return static_cast<std::uint8_t>(version >> 8); }

std::optional<BuildResult> CheckOptions(const BuildOptions& options) {
  if (options.BlockSize < kMinBuildBlockSize || options.BlockSize > format::kMaxBlockSize) {
    return Refuse(BuildFailure::BadBlockSize, "the block size must be " + std::to_string(kMinBuildBlockSize) + " to " +
                                                  std::to_string(format::kMaxBlockSize) + " bytes, not " +
                                                  std::to_string(options.BlockSize));
  }
  if (Major(options.Version) == 3 && options.BlockSize % format::kV3BlockSizeUnit != 0) {
    return Refuse(BuildFailure::BadBlockSize, "major version 3 stores the block size in units of " +
                                                  std::to_string(format::kV3BlockSizeUnit) + " bytes, so " +
                                                  std::to_string(options.BlockSize) + " cannot be stored");
  }
  for (const std::size_t size : {options.IndexSize, options.MinIndexSize}) {
    if (size > kMaxIndexAreaSize) {
      return Refuse(BuildFailure::BadIndexSize, "an index area holds at most " + std::to_string(kMaxIndexAreaSize) +
                                                    " bytes, not " + std::to_string(size));
    }
  }
  return std::nullopt;
}

const char* ZeroByteField(const BuildEntryList& list, std::size_t i) {
  auto hasZero = [](std::string_view t) { return t.find('\0') != std::string_view::npos; };
  if (hasZero(list.Word(i))) return "headword";
  if (hasZero(list.Translation(i))) return "translation";
  if (hasZero(list.Example(i))) return "example";
  return nullptr;
}

std::size_t FullSize(const BuildEntryList& list, std::size_t i) {
  return EncodedEntrySize(list.Word(i).size(), list.Translation(i).size(), list.Example(i).size());
}

// Why entry i cannot be stored whatever the block size; Reason None when
// it can.
LeftOutEntry ProblemWithContents(const BuildEntryList& list, std::size_t i) {
  if (list.Word(i).empty()) return {i, BuildFailure::EmptyHeadword, "the headword is empty"};
  if (const char* field = ZeroByteField(list, i)) {
    return {i, BuildFailure::ZeroByte, std::string("the ") + field + " holds a zero byte"};
  }
  return {i, BuildFailure::None, {}};
}

LeftOutEntry ProblemWithSize(const BuildEntryList& list, std::size_t i, std::size_t blockSize) {
  const std::size_t needed = FullSize(list, i) + format::kEndMarkSize;
  if (needed <= blockSize) return {i, BuildFailure::None, {}};
  return {
      i, BuildFailure::EntryTooLarge,
      "needs " + std::to_string(needed) + " bytes with the end mark, but a block holds " + std::to_string(blockSize)};
}

// Why entry i cannot be stored at all; Reason None when it can.
LeftOutEntry ProblemWithEntry(const BuildEntryList& list, std::size_t i, std::size_t blockSize) {
  LeftOutEntry problem = ProblemWithContents(list, i);
  return problem.Reason != BuildFailure::None ? problem : ProblemWithSize(list, i, blockSize);
}

// Every entry that cannot be stored, in input order.
std::vector<LeftOutEntry> UnstorableEntries(const BuildEntryList& list, std::size_t blockSize) {
  std::vector<LeftOutEntry> found;
  for (std::size_t i = 0; i < list.size(); ++i) {
    LeftOutEntry problem = ProblemWithEntry(list, i, blockSize);
    if (problem.Reason != BuildFailure::None) found.push_back(std::move(problem));
  }
  return found;
}

// The first eight bytes, big end first and zeros after a shorter word, so
// that keys order as the words do wherever they differ.
std::uint64_t SortKey(std::string_view word) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < sizeof key; ++i) {
    key = (key << 8) | (i < word.size() ? static_cast<unsigned char>(word[i]) : 0);
  }
  return key;
}

// The positions of the entries not named in excluded (ascending
// positions), in byte order of their headwords.
std::vector<std::uint32_t> SortByHeadword(const BuildEntryList& list, const std::vector<LeftOutEntry>& excluded) {
  std::vector<std::uint32_t> sorted;
  sorted.reserve(list.size() - excluded.size());
  auto skip = excluded.begin();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (skip != excluded.end() && skip->Entry == i) {
      ++skip;
      continue;
    }
    sorted.push_back(static_cast<std::uint32_t>(i));
  }
  // The first bytes of each headword as a number decide most comparisons
  // without a look at the texts.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
  keyed.reserve(sorted.size());
  for (const std::uint32_t i : sorted) keyed.emplace_back(SortKey(list.Word(i)), i);
  std::stable_sort(keyed.begin(), keyed.end(), [&list](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return list.Word(a.second) < list.Word(b.second);
  });
  for (std::size_t k = 0; k < keyed.size(); ++k) sorted[k] = keyed[k].second;
  return sorted;
}

SortedEntries View(const BuildEntryList& list, const std::vector<std::uint32_t>& sorted) {
  return {&list, sorted.data(), sorted.size()};
}

std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t n = 0;
  while (n < common && a[n] == b[n]) ++n;
  return n;
}

// PrefixLength of the entry at i in a block that starts at blockBegin.
std::size_t PrefixInBlock(const SortedEntries& sorted, std::size_t blockBegin, std::size_t i) {
  return i == blockBegin ? 0 : CommonPrefix(sorted.Word(i - 1), sorted.Word(i));
}

std::size_t SizeInBlock(const SortedEntries& sorted, std::size_t blockBegin, std::size_t i) {
  const std::size_t prefix = PrefixInBlock(sorted, blockBegin, i);
  return EncodedEntrySize(sorted.Word(i).size() - prefix, sorted.Translation(i).size(), sorted.Example(i).size());
}

// Bytes that the entries [begin, end) take as one block, end mark not counted.
std::size_t BlockBytes(const SortedEntries& sorted, std::size_t begin, std::size_t end) {
  std::size_t bytes = 0;
  for (std::size_t i = begin; i < end; ++i) bytes += SizeInBlock(sorted, begin, i);
  return bytes;
}

// Where the entry at `next` starts its new block. The run of equal
// headwords before `next` moves along when it fits, so that readers which
// take the block whose first headword equals the key still find the whole
// run. A block that holds nothing but that headword cannot give it up.
std::size_t NewBlockStart(const SortedEntries& sorted, std::size_t blockBegin, std::size_t next, std::size_t room) {
  std::size_t start = next;
  while (start > blockBegin && sorted.Word(start - 1) == sorted.Word(next)) --start;
  if (start == blockBegin || start == next) return next;
  return BlockBytes(sorted, start, next + 1) <= room ? start : next;
}

std::size_t IndexEntryBytes(std::string_view first) { return IndexEntrySize(first.size()); }

// Tells which limit, if any, keeps another block whose first headword is
// `first` out, given the blocks and index bytes taken so far.
BuildFailure LimitMet(std::size_t blocks, std::size_t indexBytes, std::string_view first, const PackLimits& limits) {
  if (blocks + 1 > limits.MaxBlocks) return BuildFailure::TooManyBlocks;
  if (indexBytes + IndexEntryBytes(first) > limits.MaxIndexBytes) return BuildFailure::IndexTooLarge;
  return BuildFailure::None;
}

// Packs in one pass; stops before the first block that a limit keeps out.
Packing PackBlocks(const SortedEntries& sorted, std::size_t blockSize, const PackLimits& limits) {
  Packing packing;
  if (sorted.empty()) return packing;
  std::size_t indexBytes = format::kIndexTerminatorSize;
  packing.StoppedBy = LimitMet(0, indexBytes, sorted.Word(0), limits);
  if (packing.StoppedBy != BuildFailure::None) return packing;
  indexBytes += IndexEntryBytes(sorted.Word(0));
  const std::size_t room = blockSize - format::kEndMarkSize;
  BlockRange current;
  std::size_t used = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::size_t size = SizeInBlock(sorted, current.Begin, i);
    if (used + size <= room) {
      used += size;
      continue;
    }
    const std::size_t start = NewBlockStart(sorted, current.Begin, i, room);
    // The current block counts as taken: the new one would be one more.
    packing.StoppedBy = LimitMet(packing.Blocks.size() + 1, indexBytes, sorted.Word(start), limits);
    if (packing.StoppedBy != BuildFailure::None) {
      current.End = i;  // the run of equal headwords stays where it fits
      packing.Blocks.push_back(current);
      packing.Packed = i;
      return packing;
    }
    indexBytes += IndexEntryBytes(sorted.Word(start));
    current.End = start;
    packing.Blocks.push_back(current);
    current = BlockRange{start, 0};
    used = BlockBytes(sorted, start, i + 1);
  }
  current.End = sorted.size();
  packing.Blocks.push_back(current);
  packing.Packed = sorted.size();
  return packing;
}

std::size_t IndexBytes(const SortedEntries& sorted, const std::vector<BlockRange>& blocks) {
  std::size_t bytes = format::kIndexTerminatorSize;
  for (const BlockRange& b : blocks) bytes += IndexEntryBytes(sorted.Word(b.Begin));
  return bytes;
}

std::string TooManyBlocksMessage(std::size_t blocks) {
  return "needs " + std::to_string(blocks) + " blocks, more than the " + std::to_string(format::kMaxIndexEntries) +
         " that an index can name";
}

std::string IndexTooLargeMessage(std::size_t needed, std::size_t limit) {
  return "the index needs " + std::to_string(needed) + " bytes, more than the " + std::to_string(limit) +
         " bytes of its area";
}

std::size_t IndexLimit(const BuildOptions& options) {
  return options.IndexSize == 0 ? kMaxIndexAreaSize : options.IndexSize;
}

PackLimits FormatLimits(const BuildOptions& options) { return {format::kMaxIndexEntries, IndexLimit(options)}; }

void PutHeader(std::uint8_t* header, const BuildOptions& options, std::size_t indexSize, std::size_t blocks,
               std::size_t entries) {
  const auto blockSize = static_cast<std::uint16_t>(options.BlockSize);
  const auto entryCount = static_cast<std::uint16_t>(entries);  // the header keeps 16 bits
  format::PutWord(header + format::kVersionOffset, options.Version);
  format::PutCounts(header, Major(options.Version), static_cast<std::uint16_t>(blocks),
                    static_cast<std::uint16_t>(blocks), entryCount);
  if (Major(options.Version) == 0) {
    // The older layout has no block count and keeps the entry count twice.
    format::PutWord(header + format::kV0BlockSizeOffset, blockSize);
    format::PutWord(header + format::kV0IndexSizeOffset, static_cast<std::uint16_t>(indexSize));
    return;
  }
  const std::uint16_t stored =
      Major(options.Version) == 3 ? static_cast<std::uint16_t>(blockSize / format::kV3BlockSizeUnit) : blockSize;
  format::PutWord(header + format::kBlockSizeOffset, stored);
  format::PutWord(header + format::kIndexSizeOffset, static_cast<std::uint16_t>(indexSize));
}

// Index entries in block order, which is headword order; the zeros after
// them are the terminator and the filler.
// The area of areaSize bytes holds them and the terminator: the index size
// was chosen for them.
void PutIndex(std::uint8_t* area, [[maybe_unused]] std::size_t areaSize, const SortedEntries& sorted,
              const std::vector<BlockRange>& blocks) {
  std::uint8_t* p = area;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    p += PutIndexEntry(p, static_cast<std::uint16_t>(b), sorted.Word(blocks[b].Begin));
  }
  assert(static_cast<std::size_t>(p - area) + format::kIndexTerminatorSize <= areaSize);
}

// The block of blockSize bytes holds the range's entries and the end mark:
// the packing chose the range for that block size.
void PutBlock(std::uint8_t* block, [[maybe_unused]] std::size_t blockSize, const SortedEntries& sorted,
              const BlockRange& range) {
  std::uint8_t* p = block;
  for (std::size_t i = range.Begin; i < range.End; ++i) {
    const std::size_t prefix = PrefixInBlock(sorted, range.Begin, i);
    p += WriteEntry(p, static_cast<std::uint8_t>(prefix), sorted.Word(i).substr(prefix), sorted.Translation(i),
                    sorted.Example(i));
  }
  assert(static_cast<std::size_t>(p - block) + format::kEndMarkSize <= blockSize);
}

// The whole file for the sorted entries [0, packed) in blocks.
BuildResult LayOut(const SortedEntries& sorted, const std::vector<BlockRange>& blocks, std::size_t packed,
                   const BuildOptions& options) {
  const std::size_t indexSize =
      options.IndexSize == 0 ? std::max(IndexBytes(sorted, blocks), options.MinIndexSize) : options.IndexSize;
  BuildResult result;
  result.BlockCount = static_cast<std::uint16_t>(blocks.size());
  result.IndexSize = static_cast<std::uint16_t>(indexSize);
  result.EntryCount = packed;
  result.Bytes.assign(format::kHeaderSize + indexSize + blocks.size() * options.BlockSize, 0);
  std::uint8_t* file = result.Bytes.data();
  if (options.BaseHeader.size() == format::kHeaderSize) {
    std::copy(options.BaseHeader.begin(), options.BaseHeader.end(), file);
  }
  PutHeader(file, options, indexSize, blocks.size(), packed);
  PutIndex(file + format::kIndexAreaOffset, indexSize, sorted, blocks);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    PutBlock(file + format::kIndexAreaOffset + indexSize + b * options.BlockSize, options.BlockSize, sorted, blocks[b]);
  }
  return result;
}

BuildResult BuildRefusingOverflow(const BuildEntryList& entries, const BuildOptions& options) {
  // Checked in input order, so the first bad entry of the input is named.
  const std::vector<LeftOutEntry> unstorable = UnstorableEntries(entries, options.BlockSize);
  if (!unstorable.empty()) {
    const LeftOutEntry& first = unstorable.front();
    return Refuse(first.Reason, first.Message, first.Entry);
  }
  const std::vector<std::uint32_t> order = SortByHeadword(entries, {});
  const SortedEntries sorted = View(entries, order);
  const Packing packing = PackBlocks(sorted, options.BlockSize, {});
  if (packing.Blocks.size() > format::kMaxIndexEntries) {
    return Refuse(BuildFailure::TooManyBlocks, TooManyBlocksMessage(packing.Blocks.size()));
  }
  const std::size_t needed = IndexBytes(sorted, packing.Blocks);
  if (needed > IndexLimit(options)) {
    return Refuse(BuildFailure::IndexTooLarge, IndexTooLargeMessage(needed, IndexLimit(options)));
  }
  return LayOut(sorted, packing.Blocks, packing.Packed, options);
}

std::string LimitMessage(BuildFailure limit, const BuildOptions& options) {
  if (limit == BuildFailure::TooManyBlocks) {
    return "the file already has the " + std::to_string(format::kMaxIndexEntries) + " blocks that an index can name";
  }
  return "the index area of " + std::to_string(IndexLimit(options)) + " bytes is full";
}

void SortByInputPosition(std::vector<LeftOutEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.Entry < b.Entry; });
}

BuildResult BuildLeavingOut(const BuildEntryList& entries, const BuildOptions& options) {
  std::vector<LeftOutEntry> leftOut = UnstorableEntries(entries, options.BlockSize);
  const std::vector<std::uint32_t> order = SortByHeadword(entries, leftOut);
  const SortedEntries sorted = View(entries, order);
  const Packing packing = PackBlocks(sorted, options.BlockSize, FormatLimits(options));
  if (packing.Packed < sorted.size()) {
    const std::string message = LimitMessage(packing.StoppedBy, options);
    for (std::size_t k = packing.Packed; k < sorted.size(); ++k) {
      leftOut.push_back({order[k], packing.StoppedBy, message});
    }
  }
  SortByInputPosition(leftOut);
  BuildResult result = LayOut(sorted, packing.Blocks, packing.Packed, options);
  result.LeftOut = std::move(leftOut);
  return result;
}

BuildEntryList ListOf(const std::vector<BuildEntry>& entries) {
  BuildEntryList list;
  for (const BuildEntry& e : entries) list.Add(e.Word.view(), e.Translation.view(), e.Example.view());
  return list;
}

// ---- split builds --------------------------------------------------------------

// The first position of the run of headwords equal to the one at `at`,
// not before `floor`.
std::size_t RunStart(const SortedEntries& sorted, std::size_t floor, std::size_t at) {
  while (at > floor && sorted.Word(at - 1) == sorted.Word(at)) --at;
  return at;
}

// Gives up the blocks' entries from `end` on, so that a file ends there.
void EndBlocksAt(std::vector<BlockRange>& blocks, std::size_t end) {
  while (!blocks.empty() && blocks.back().Begin >= end) blocks.pop_back();
  if (!blocks.empty()) blocks.back().End = std::min(blocks.back().End, end);
}

struct FileSplit {
  std::vector<SplitBuild::File> Files;
  BuildFailure Failure = BuildFailure::None;
  std::string Message;
};

// Fills one file after another, each as far as the format lets it go, so
// that no fewer files could hold the entries in this order.
// Stops after maxFiles files when entries are left.
FileSplit SplitIntoFiles(const SortedEntries& sorted, const BuildOptions& options, std::size_t maxFiles) {
  FileSplit split;
  std::size_t begin = 0;
  while (begin < sorted.size()) {
    if (split.Files.size() == maxFiles) {
      split.Files.emplace_back();  // one more is needed, at least
      return split;
    }
    const SortedEntries rest = sorted.From(begin);
    Packing packing = PackBlocks(rest, options.BlockSize, FormatLimits(options));
    std::size_t end = packing.Packed;
    if (end < rest.size()) end = RunStart(rest, 0, end);
    if (end == 0) {
      split.Failure = packing.StoppedBy;
      split.Message = "the headwords from \"" + std::string(rest.Word(0)) +
                      "\" on do not fit one file: " + LimitMessage(packing.StoppedBy, options);
      return split;
    }
    EndBlocksAt(packing.Blocks, end);
    // Ranges are kept as positions in the whole sorted order.
    for (BlockRange& b : packing.Blocks) {
      b.Begin += begin;
      b.End += begin;
    }
    split.Files.push_back({std::move(packing.Blocks)});
    begin += end;
  }
  return split;
}

// Entries whose contents no file takes, and of the rest, those that a
// block of blockSize cannot hold.
std::vector<LeftOutEntry> SizeProblems(const BuildEntryList& entries, const std::vector<std::uint32_t>& order,
                                       std::size_t blockSize) {
  std::vector<LeftOutEntry> found;
  for (const std::uint32_t i : order) {
    LeftOutEntry problem = ProblemWithSize(entries, i, blockSize);
    if (problem.Reason != BuildFailure::None) found.push_back(std::move(problem));
  }
  return found;
}

std::vector<std::uint32_t> Without(const std::vector<std::uint32_t>& order, std::vector<LeftOutEntry> excluded) {
  if (excluded.empty()) return order;
  SortByInputPosition(excluded);
  std::vector<std::uint32_t> kept;
  kept.reserve(order.size() - excluded.size());
  for (const std::uint32_t i : order) {
    const bool out = std::binary_search(excluded.begin(), excluded.end(), LeftOutEntry{i, {}, {}},
                                        [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.Entry < b.Entry; });
    if (!out) kept.push_back(i);
  }
  return kept;
}

}  // namespace

std::optional<std::string> ProblemWithOptions(const BuildOptions& options) {
  if (auto refused = CheckOptions(options)) return std::move(refused->Message);
  return std::nullopt;
}

BuildResult BuildDictionary(const BuildEntryList& entries, const BuildOptions& options) {
  if (auto refused = CheckOptions(options)) return *refused;
  return options.Overflow == BuildOverflow::LeaveOut ? BuildLeavingOut(entries, options)
                                                     : BuildRefusingOverflow(entries, options);
}

BuildResult BuildDictionary(const std::vector<BuildEntry>& entries, const BuildOptions& options) {
  return BuildDictionary(ListOf(entries), options);
}

SplitBuild SplitBuild::Plan(const BuildEntryList& entries, const SplitOptions& options) {
  SplitBuild build;
  build.entries_ = &entries;
  build.options_ = options.Layout;
  std::vector<std::size_t> sizes = options.BlockSizes;
  if (sizes.empty()) sizes.push_back(options.Layout.BlockSize);
  std::vector<LeftOutEntry> unfit;
  for (const std::size_t size : sizes) {
    build.options_.BlockSize = size;
    if (auto refused = CheckOptions(build.options_)) {
      build.failure_ = refused->Failure;
      build.message_ = refused->Message;
      return build;
    }
  }
  // Sorted once: each block size only takes out the entries too large for it.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    LeftOutEntry problem = ProblemWithContents(entries, i);
    if (problem.Reason != BuildFailure::None) build.leftOut_.push_back(std::move(problem));
  }
  const std::vector<std::uint32_t> all = SortByHeadword(entries, build.leftOut_);
  FileSplit split;
  for (const std::size_t size : sizes) {
    build.options_.BlockSize = size;
    unfit = SizeProblems(entries, all, size);
    build.sorted_ = Without(all, unfit);
    // Only the last size may need more than one file; the count of files
    // it needs is told even past MaxFiles.
    const bool last = size == sizes.back();
    split = SplitIntoFiles(View(entries, build.sorted_), build.options_, last ? SIZE_MAX : 1);
    if (split.Failure == BuildFailure::None && split.Files.size() <= 1 && unfit.empty()) break;
  }
  build.files_ = std::move(split.Files);
  build.failure_ = split.Failure;
  build.message_ = std::move(split.Message);
  build.leftOut_.insert(build.leftOut_.end(), unfit.begin(), unfit.end());
  SortByInputPosition(build.leftOut_);
  if (build.Ok() && build.files_.size() > options.MaxFiles) {
    build.failure_ = BuildFailure::TooManyFiles;
    build.message_ = "needs " + std::to_string(build.files_.size()) + " files of " + std::to_string(build.BlockSize()) +
                     "-byte blocks, more than the " + std::to_string(options.MaxFiles) + " that may be written";
  }
  return build;
}

std::size_t SplitBuild::EntriesInFile(std::size_t file) const {
  const std::vector<Range>& blocks = files_[file].Blocks;
  return blocks.empty() ? 0 : blocks.back().End - blocks.front().Begin;
}

BuildResult SplitBuild::LayOutFile(std::size_t file) const {
  const SortedEntries sorted = View(*entries_, sorted_);
  if (files_.empty()) return LayOut(sorted, {}, 0, options_);
  const std::vector<Range>& blocks = files_[file].Blocks;
  const std::size_t begin = blocks.front().Begin;
  std::vector<Range> local = blocks;
  for (Range& b : local) {
    b.Begin -= begin;
    b.End -= begin;
  }
  return LayOut(sorted.From(begin), local, EntriesInFile(file), options_);
}

}  // namespace quildo
