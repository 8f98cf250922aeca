#include "dict/builder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dict/entry_codec.h"
#include "dict/format.h"

namespace quildo {

namespace {

// A run of entries, by position in the sorted order, that share one block.
struct BlockRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

using SortedEntries = std::vector<const BuildEntry*>;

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
    return Refuse(BuildFailure::BadBlockSize, "the block size must be " + std::to_string(kMinBuildBlockSize) +
                                                  " to " + std::to_string(format::kMaxBlockSize) +
                                                  " bytes, not " + std::to_string(options.BlockSize));
  }
  if (Major(options.Version) == 3 && options.BlockSize % format::kV3BlockSizeUnit != 0) {
    return Refuse(BuildFailure::BadBlockSize, "major version 3 stores the block size in units of " +
                                                  std::to_string(format::kV3BlockSizeUnit) + " bytes, so " +
                                                  std::to_string(options.BlockSize) + " cannot be stored");
  }
  for (const std::size_t size : {options.IndexSize, options.MinIndexSize}) {
    if (size > kMaxIndexAreaSize) {
      return Refuse(BuildFailure::BadIndexSize, "an index area holds at most " +
                                                    std::to_string(kMaxIndexAreaSize) + " bytes, not " +
                                                    std::to_string(size));
    }
  }
  return std::nullopt;
}

const char* ZeroByteField(const BuildEntry& e) {
  auto hasZero = [](const Text& t) { return t.view().find('\0') != std::string_view::npos; };
  if (hasZero(e.Word)) return "headword";
  if (hasZero(e.Translation)) return "translation";
  if (hasZero(e.Example)) return "example";
  return nullptr;
}

std::size_t FullSize(const BuildEntry& e) {
  return EncodedEntrySize(e.Word.size(), e.Translation.size(), e.Example.size());
}

// Why e cannot be stored at all; Reason None when it can.
LeftOutEntry ProblemWithEntry(const BuildEntry& e, std::size_t blockSize) {
  if (e.Word.empty()) return {0, BuildFailure::EmptyHeadword, "the headword is empty"};
  if (const char* field = ZeroByteField(e)) {
    return {0, BuildFailure::ZeroByte, std::string("the ") + field + " holds a zero byte"};
  }
  const std::size_t needed = FullSize(e) + format::kEndMarkSize;
  if (needed > blockSize) {
    return {0, BuildFailure::EntryTooLarge,
            "needs " + std::to_string(needed) + " bytes with the end mark, but a block holds " +
                std::to_string(blockSize)};
  }
  return {};
}

// Every entry that cannot be stored, in input order.
std::vector<LeftOutEntry> UnstorableEntries(const std::vector<BuildEntry>& entries, std::size_t blockSize) {
  std::vector<LeftOutEntry> found;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    LeftOutEntry problem = ProblemWithEntry(entries[i], blockSize);
    if (problem.Reason == BuildFailure::None) continue;
    problem.Entry = i;
    found.push_back(std::move(problem));
  }
  return found;
}

// The entries not named in excluded (ascending positions), in byte order.
SortedEntries SortByHeadword(const std::vector<BuildEntry>& entries, const std::vector<LeftOutEntry>& excluded) {
  SortedEntries sorted;
  sorted.reserve(entries.size() - excluded.size());
  auto skip = excluded.begin();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (skip != excluded.end() && skip->Entry == i) {
      ++skip;
      continue;
    }
    sorted.push_back(&entries[i]);
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const BuildEntry* a, const BuildEntry* b) { return a->Word < b->Word; });
  return sorted;
}

// PrefixLength of the entry at i in a block that starts at blockBegin.
std::size_t PrefixInBlock(const SortedEntries& sorted, std::size_t blockBegin, std::size_t i) {
  return i == blockBegin ? 0 : CommonPrefixLength(sorted[i - 1]->Word, sorted[i]->Word);
}

std::size_t SizeInBlock(const SortedEntries& sorted, std::size_t blockBegin, std::size_t i) {
  const BuildEntry& e = *sorted[i];
  const std::size_t prefix = PrefixInBlock(sorted, blockBegin, i);
  return EncodedEntrySize(e.Word.size() - prefix, e.Translation.size(), e.Example.size());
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
std::size_t NewBlockStart(const SortedEntries& sorted, std::size_t blockBegin, std::size_t next,
                          std::size_t room) {
  std::size_t start = next;
  while (start > blockBegin && sorted[start - 1]->Word == sorted[next]->Word) --start;
  if (start == blockBegin || start == next) return next;
  return BlockBytes(sorted, start, next + 1) <= room ? start : next;
}

std::size_t IndexEntryBytes(const BuildEntry& first) { return first.Word.size() + format::kIndexEntryOverhead; }

// Tells which limit, if any, keeps another block whose first entry is
// `first` out, given the blocks and index bytes taken so far.
BuildFailure LimitMet(std::size_t blocks, std::size_t indexBytes, const BuildEntry& first, const PackLimits& limits) {
  if (blocks + 1 > limits.MaxBlocks) return BuildFailure::TooManyBlocks;
  if (indexBytes + IndexEntryBytes(first) > limits.MaxIndexBytes) return BuildFailure::IndexTooLarge;
  return BuildFailure::None;
}

// Packs in one pass; stops before the first block that a limit keeps out.
Packing PackBlocks(const SortedEntries& sorted, std::size_t blockSize, const PackLimits& limits) {
  Packing packing;
  if (sorted.empty()) return packing;
  std::size_t indexBytes = format::kIndexTerminatorSize;
  packing.StoppedBy = LimitMet(0, indexBytes, *sorted[0], limits);
  if (packing.StoppedBy != BuildFailure::None) return packing;
  indexBytes += IndexEntryBytes(*sorted[0]);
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
    packing.StoppedBy = LimitMet(packing.Blocks.size() + 1, indexBytes, *sorted[start], limits);
    if (packing.StoppedBy != BuildFailure::None) {
      current.End = i;  // the run of equal headwords stays where it fits
      packing.Blocks.push_back(current);
      packing.Packed = i;
      return packing;
    }
    indexBytes += IndexEntryBytes(*sorted[start]);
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
  for (const BlockRange& b : blocks) bytes += IndexEntryBytes(*sorted[b.Begin]);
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

void PutHeader(std::uint8_t* header, const BuildOptions& options, std::size_t indexSize, std::size_t blocks,
               std::size_t entries) {
  const auto blockSize = static_cast<std::uint16_t>(options.BlockSize);
  const auto entryCount = static_cast<std::uint16_t>(entries);  // the header keeps 16 bits
  format::PutWord(header + format::kVersionOffset, options.Version);
  format::PutWord(header + format::kIndexCountOffset, static_cast<std::uint16_t>(blocks));
  if (Major(options.Version) == 0) {
    // The older layout has no block count and keeps the entry count twice.
    format::PutWord(header + format::kV0BlockSizeOffset, blockSize);
    format::PutWord(header + format::kV0IndexSizeOffset, static_cast<std::uint16_t>(indexSize));
    format::PutWord(header + format::kV0EntryCountOffset, entryCount);
    format::PutWord(header + format::kEntryCountOffset, entryCount);
    return;
  }
  const std::uint16_t stored =
      Major(options.Version) == 3 ? static_cast<std::uint16_t>(blockSize / format::kV3BlockSizeUnit) : blockSize;
  format::PutWord(header + format::kBlockSizeOffset, stored);
  format::PutWord(header + format::kIndexSizeOffset, static_cast<std::uint16_t>(indexSize));
  format::PutWord(header + format::kBlockCountOffset, static_cast<std::uint16_t>(blocks));
  format::PutWord(header + format::kEntryCountOffset, entryCount);
}

// Index entries in block order, which is headword order; the zeros after
// them are the terminator and the filler.
void PutIndex(std::uint8_t* area, const SortedEntries& sorted, const std::vector<BlockRange>& blocks) {
  std::uint8_t* p = area;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Text& first = sorted[blocks[b].Begin]->Word;
    format::PutWord(p, static_cast<std::uint16_t>(b));
    std::memcpy(p + 2, first.data(), first.size());
    p += first.size() + format::kIndexEntryOverhead;
  }
}

void PutBlock(std::uint8_t* block, const SortedEntries& sorted, const BlockRange& range) {
  std::uint8_t* p = block;
  for (std::size_t i = range.Begin; i < range.End; ++i) {
    const BuildEntry& e = *sorted[i];
    const std::size_t prefix = PrefixInBlock(sorted, range.Begin, i);
    p += WriteEntry(p, static_cast<std::uint8_t>(prefix), e.Word.data() + prefix, e.Word.size() - prefix,
                    e.Translation, e.Example);
  }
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
  PutIndex(file + format::kIndexAreaOffset, sorted, blocks);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    PutBlock(file + format::kIndexAreaOffset + indexSize + b * options.BlockSize, sorted, blocks[b]);
  }
  return result;
}

BuildResult BuildRefusingOverflow(const std::vector<BuildEntry>& entries, const BuildOptions& options) {
  // Checked in input order, so the first bad entry of the input is named.
  const std::vector<LeftOutEntry> unstorable = UnstorableEntries(entries, options.BlockSize);
  if (!unstorable.empty()) {
    const LeftOutEntry& first = unstorable.front();
    return Refuse(first.Reason, first.Message, first.Entry);
  }
  const SortedEntries sorted = SortByHeadword(entries, {});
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

BuildResult BuildLeavingOut(const std::vector<BuildEntry>& entries, const BuildOptions& options) {
  std::vector<LeftOutEntry> leftOut = UnstorableEntries(entries, options.BlockSize);
  const SortedEntries sorted = SortByHeadword(entries, leftOut);
  const Packing packing =
      PackBlocks(sorted, options.BlockSize, PackLimits{format::kMaxIndexEntries, IndexLimit(options)});
  if (packing.Packed < sorted.size()) {
    const std::string message = LimitMessage(packing.StoppedBy, options);
    for (std::size_t k = packing.Packed; k < sorted.size(); ++k) {
      leftOut.push_back({static_cast<std::size_t>(sorted[k] - entries.data()), packing.StoppedBy, message});
    }
  }
  std::sort(leftOut.begin(), leftOut.end(),
            [](const LeftOutEntry& a, const LeftOutEntry& b) { return a.Entry < b.Entry; });
  BuildResult result = LayOut(sorted, packing.Blocks, packing.Packed, options);
  result.LeftOut = std::move(leftOut);
  return result;
}

}  // namespace

std::optional<std::string> ProblemWithOptions(const BuildOptions& options) {
  if (auto refused = CheckOptions(options)) return std::move(refused->Message);
  return std::nullopt;
}

BuildResult BuildDictionary(const std::vector<BuildEntry>& entries, const BuildOptions& options) {
  if (auto refused = CheckOptions(options)) return *refused;
  return options.Overflow == BuildOverflow::LeaveOut ? BuildLeavingOut(entries, options)
                                                     : BuildRefusingOverflow(entries, options);
}

}  // namespace quildo
