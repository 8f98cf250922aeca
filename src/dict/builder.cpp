#include "dict/builder.h"

#include <algorithm>
#include <cstring>

#include "dict/entry_codec.h"
#include "dict/format.h"

namespace quildo {

namespace {

// Smaller blocks hold too few entries to be of use.
constexpr std::size_t kMinBlockSize = 16;
constexpr std::size_t kMaxIndexSize = 0xFFFF;  // the header holds it in 16 bits

// A run of entries, by position in the sorted order, that share one block.
struct BlockRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

using SortedEntries = std::vector<const BuildEntry*>;

BuildResult Refuse(BuildFailure failure, std::string message, std::optional<std::size_t> entry = {}) {
  BuildResult result;
  result.Failure = failure;
  result.Entry = entry;
  result.Message = std::move(message);
  return result;
}

std::uint8_t Major(std::uint16_t version) { return static_cast<std::uint8_t>(version >> 8); }

std::optional<BuildResult> CheckOptions(const BuildOptions& options) {
  if (options.BlockSize < kMinBlockSize || options.BlockSize > format::kMaxBlockSize) {
    return Refuse(BuildFailure::BadBlockSize, "the block size must be " + std::to_string(kMinBlockSize) +
                                                  " to " + std::to_string(format::kMaxBlockSize) +
                                                  " bytes, not " + std::to_string(options.BlockSize));
  }
  if (Major(options.Version) == 3 && options.BlockSize % format::kV3BlockSizeUnit != 0) {
    return Refuse(BuildFailure::BadBlockSize, "major version 3 stores the block size in units of " +
                                                  std::to_string(format::kV3BlockSizeUnit) + " bytes, so " +
                                                  std::to_string(options.BlockSize) + " cannot be stored");
  }
  if (options.IndexSize > kMaxIndexSize) {
    return Refuse(BuildFailure::BadIndexSize, "an index area holds at most " + std::to_string(kMaxIndexSize) +
                                                  " bytes, not " + std::to_string(options.IndexSize));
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

// Checked in input order, so the first bad entry of the input is named.
std::optional<BuildResult> CheckEntries(const std::vector<BuildEntry>& entries, std::size_t blockSize) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const BuildEntry& e = entries[i];
    if (e.Word.empty()) return Refuse(BuildFailure::EmptyHeadword, "the headword is empty", i);
    if (const char* field = ZeroByteField(e)) {
      return Refuse(BuildFailure::ZeroByte, std::string("the ") + field + " holds a zero byte", i);
    }
    const std::size_t needed = FullSize(e) + format::kEndMarkSize;
    if (needed > blockSize) {
      return Refuse(BuildFailure::EntryTooLarge,
                    "needs " + std::to_string(needed) + " bytes with the end mark, but a block holds " +
                        std::to_string(blockSize),
                    i);
    }
  }
  return std::nullopt;
}

SortedEntries SortByHeadword(const std::vector<BuildEntry>& entries) {
  SortedEntries sorted;
  sorted.reserve(entries.size());
  for (const BuildEntry& e : entries) sorted.push_back(&e);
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

std::vector<BlockRange> PackBlocks(const SortedEntries& sorted, std::size_t blockSize) {
  std::vector<BlockRange> blocks;
  if (sorted.empty()) return blocks;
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
    current.End = start;
    blocks.push_back(current);
    current = BlockRange{start, 0};
    used = BlockBytes(sorted, start, i + 1);
  }
  current.End = sorted.size();
  blocks.push_back(current);
  return blocks;
}

std::size_t IndexBytes(const SortedEntries& sorted, const std::vector<BlockRange>& blocks) {
  std::size_t bytes = format::kIndexTerminatorSize;
  for (const BlockRange& b : blocks) bytes += sorted[b.Begin]->Word.size() + format::kIndexEntryOverhead;
  return bytes;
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

}  // namespace

BuildResult BuildDictionary(const std::vector<BuildEntry>& entries, const BuildOptions& options) {
  if (auto refused = CheckOptions(options)) return *refused;
  if (auto refused = CheckEntries(entries, options.BlockSize)) return *refused;

  const SortedEntries sorted = SortByHeadword(entries);
  const std::vector<BlockRange> blocks = PackBlocks(sorted, options.BlockSize);
  if (blocks.size() > format::kMaxIndexEntries) {
    return Refuse(BuildFailure::TooManyBlocks, "needs " + std::to_string(blocks.size()) + " blocks, more than the " +
                                                   std::to_string(format::kMaxIndexEntries) +
                                                   " that an index can name");
  }
  const std::size_t needed = IndexBytes(sorted, blocks);
  const std::size_t indexSize = options.IndexSize == 0 ? needed : options.IndexSize;
  if (needed > indexSize || needed > kMaxIndexSize) {
    const std::size_t limit = std::min(indexSize, kMaxIndexSize);
    return Refuse(BuildFailure::IndexTooLarge, "the index needs " + std::to_string(needed) +
                                                   " bytes, more than the " + std::to_string(limit) +
                                                   " bytes of its area");
  }

  BuildResult result;
  result.BlockCount = static_cast<std::uint16_t>(blocks.size());
  result.IndexSize = static_cast<std::uint16_t>(indexSize);
  result.Bytes.assign(format::kHeaderSize + indexSize + blocks.size() * options.BlockSize, 0);
  std::uint8_t* file = result.Bytes.data();
  PutHeader(file, options, indexSize, blocks.size(), entries.size());
  PutIndex(file + format::kIndexAreaOffset, sorted, blocks);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    PutBlock(file + format::kIndexAreaOffset + indexSize + b * options.BlockSize, sorted, blocks[b]);
  }
  return result;
}

}  // namespace quildo
