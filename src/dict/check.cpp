#include "dict/check.h"

#include <array>
#include <cstdio>
#include <vector>

#include "dict/check_fault.h"
#include "dict/entry_layout.h"
#include "dict/lock_hold.h"

namespace quildo {

namespace {

using namespace check_detail;

// ---- One block -------------------------------------------------------------

class BlockCheck {
 public:
  BlockCheck(const std::uint8_t* bytes, std::uint16_t size, std::uint16_t indexPos, std::uint16_t block,
             const BlockNeighbours& neighbours)
      : bytes_(bytes), size_(size), indexPos_(indexPos), block_(block), neighbours_(neighbours) {}

  Found Run();
  const Text& LastWord() const { return previous_; }
  std::uint32_t Entries() const { return entries_; }

 private:
  Found CheckEntry(const EntryLayout& entry, std::uint16_t pos);
  Found CheckPrefix(const EntryLayout& entry, std::uint16_t pos) const;
  Found CheckAgainstPrevious(std::uint16_t pos) const;
  Found CheckFirstEntry() const;
  Found CheckAgainstNextBlock(std::uint16_t pos) const;
  Found CheckTail(std::uint16_t endMarkPos) const;
  Found Damaged(std::uint16_t pos) const;
  CheckPlace At(std::uint16_t pos) const { return {CheckArea::Block, indexPos_, block_, pos}; }
  bool First() const { return entries_ == 0; }

  const std::uint8_t* bytes_;
  std::uint16_t size_;
  std::uint16_t indexPos_;
  std::uint16_t block_;
  const BlockNeighbours& neighbours_;
  Text previous_;  // headword of the entry before; empty at the block's start
  Text word_;      // headword of the entry being checked
  std::uint32_t entries_ = 0;
};

Found BlockCheck::Run() {
  std::uint16_t pos = 1;
  for (;;) {
    const EntryLayout entry = ReadEntryLayout(bytes_, size_, pos, false);
    if (entry.Damaged) return Damaged(pos);
    if (entry.AtEnd()) break;
    if (Found f = CheckEntry(entry, pos)) return f;
    previous_ = word_;
    ++entries_;
    pos = entry.NextPos(pos);
  }
  // The writer removes a block from the index when its last entry goes.
  if (First()) return Fault(CheckFault::EmptyBlock, At(1), "the block is in the index but holds no entries");
  return CheckTail(pos);
}

Found BlockCheck::CheckEntry(const EntryLayout& entry, std::uint16_t pos) {
  if (Found f = CheckPrefix(entry, pos)) return f;
  ExpandHeadword(bytes_, entry, previous_, word_);
  if (First()) {
    if (Found f = CheckFirstEntry()) return f;
  } else if (Found f = CheckAgainstPrevious(pos)) {
    return f;
  }
  return CheckAgainstNextBlock(pos);
}

Found BlockCheck::CheckPrefix(const EntryLayout& entry, std::uint16_t pos) const {
  if (First() && entry.PrefixLength != 0) {
    return Fault(CheckFault::PrefixNotZero, At(pos),
                 "the block's first entry has prefix length " + Number(entry.PrefixLength) + " instead of 0");
  }
  if (entry.PrefixLength > previous_.size()) {
    return Fault(
        CheckFault::PrefixTooLong, At(pos),
        "prefix length " + Number(entry.PrefixLength) + " is longer than the previous headword " + Quoted(previous_));
  }
  const std::size_t length = std::size_t{entry.PrefixLength} + entry.SuffixLength;
  if (length > Text::kCapacity) {
    return Fault(
        CheckFault::HeadwordTooLong, At(pos),
        "the headword is " + Number(length) + " bytes long; at most " + Number(Text::kCapacity) + " are supported");
  }
  return std::nullopt;
}

// A prefix shorter than the one the two headwords share is sound: the
// editor leaves a block's old first entry with prefix 0 when it puts a
// shorter word in front of it, and reading needs no more.
Found BlockCheck::CheckAgainstPrevious(std::uint16_t pos) const {
  if (word_ < previous_) {
    return Fault(CheckFault::OrderInBlock, At(pos),
                 "headword " + Quoted(word_) + " sorts below the previous headword " + Quoted(previous_));
  }
  return std::nullopt;
}

Found BlockCheck::CheckFirstEntry() const {
  const Text* before = neighbours_.PreviousLast;
  if (before != nullptr && word_ < *before) {
    return Fault(CheckFault::BelowPreviousBlock, At(1),
                 "first headword " + Quoted(word_) + " sorts below " + Quoted(*before) +
                     ", the last headword of the block before it in the index");
  }
  const bool keyBelow = neighbours_.Rule == FirstWordRule::NotAbove && neighbours_.FirstWord < word_;
  if (word_ != neighbours_.FirstWord && !keyBelow) {
    return Fault(CheckFault::FirstWordMismatch, At(1),
                 "the index gives the first word " + Quoted(neighbours_.FirstWord) + ", but the block begins with " +
                     Quoted(word_));
  }
  return std::nullopt;
}

// Look-up picks a block by the index's first words, so a headword above the
// next block's first word could never be found.
Found BlockCheck::CheckAgainstNextBlock(std::uint16_t pos) const {
  if (word_ <= neighbours_.NextFirstWord) return std::nullopt;
  return Fault(CheckFault::AboveNextIndexWord, At(pos),
               "headword " + Quoted(word_) + " sorts above " + Quoted(neighbours_.NextFirstWord) +
                   ", the first word of the next index entry");
}

// An entry appended at the block's end takes its end mark from these bytes.
Found BlockCheck::CheckTail(std::uint16_t endMarkPos) const {
  for (std::uint32_t p = endMarkPos + format::kEndMarkSize; p <= size_; ++p) {
    const std::uint8_t byte = bytes_[p - 1];
    if (byte == 0) continue;
    char hex[5];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return Fault(CheckFault::TailNotZero, At(static_cast<std::uint16_t>(p)),
                 std::string("byte ") + hex + " after the end mark at byte " + Number(endMarkPos) +
                     "; the rest of the block must be zero");
  }
  return std::nullopt;
}

Found BlockCheck::Damaged(std::uint16_t pos) const {
  std::string message;
  if (std::uint32_t{pos} + 1 > size_) {
    message = "no room for the end mark: the entries fill the block to its end";
  } else if (const std::uint16_t length = format::GetWord(bytes_ + pos - 1);
             std::uint32_t{pos} + format::kEntryHeadSize + length - 1 > size_) {  // its last byte
    message = "the entry's length " + Number(length) + " runs past the end of the block (" + Number(size_) + " bytes)";
  } else {
    message = "the entry's headword has no terminating zero and attribute byte inside its length";
  }
  return Fault(CheckFault::EntryDamaged, At(pos), message);
}

// ---- All blocks in index order -------------------------------------------

// A slot, the key of the one after it and its block, read under one hold
// of the lock so that all three come from one index even while another
// thread reads the file again; the lock is let go before the block is
// checked, so that look-ups on other threads go on meanwhile.
struct SlotBlock {
  IndexSlot Slot;
  Text Next;
  std::uint16_t Size = 0;
  bool Read = false;
};

SlotBlock ReadSlotBlock(const Dictionary& dict, std::uint16_t i, std::uint8_t* bytes) {
  const UntimedHold hold(dict.Lock());
  SlotBlock read{dict.IndexAt(i), Text(dict.IndexWord(static_cast<std::uint16_t>(i + 1))), dict.BlockSize(), false};
  read.Read = dict.ReadBlock(read.Slot.Block, bytes);
  return read;
}

Found CheckBlocks(const Dictionary& dict, std::uint32_t& entries) {
  std::array<std::uint8_t, format::kMaxBlockSize> bytes{};
  Text previousLast;
  for (std::uint16_t i = 1; i <= dict.IndexCount(); ++i) {
    const SlotBlock read = ReadSlotBlock(dict, i, bytes.data());
    const IndexSlot& slot = read.Slot;
    if (!read.Read) return UnreadableBlock(dict, i, slot.Block);
    const BlockNeighbours neighbours{slot.FirstWord, read.Next, i > 1 ? &previousLast : nullptr};
    BlockFindings found = CheckBlock(bytes.data(), read.Size, i, slot.Block, neighbours);
    if (found.Violation) return found.Violation;
    previousLast = found.LastWord;
    entries += found.Entries;
  }
  return std::nullopt;
}

}  // namespace

BlockFindings CheckBlock(const std::uint8_t* bytes, std::uint16_t size, std::uint16_t indexPos, std::uint16_t block,
                         const BlockNeighbours& neighbours) {
  BlockCheck check(bytes, size, indexPos, block, neighbours);
  BlockFindings found;
  found.Violation = check.Run();
  if (found.Violation) return found;
  found.LastWord = check.LastWord();
  found.Entries = check.Entries();
  return found;
}

CheckReport CheckDictionary(const Dictionary& dictionary) {
  CheckReport report;
  report.Violation = CheckIndex(dictionary);
  if (report.Violation) return report;
  std::uint32_t entries = 0;
  report.Violation = CheckBlocks(dictionary, entries);
  if (report.Violation) return report;
  report.Summary = {entries, dictionary.IndexCount(), dictionary.BlockSize()};
  return report;
}

std::string DescribePlace(const CheckPlace& place) {
  switch (place.Area) {
    case CheckArea::File:
      return "file";
    case CheckArea::Header:
      return "header";
    case CheckArea::Index:
      return place.IndexPos == 0 ? std::string("index") : "index position " + Number(place.IndexPos);
    case CheckArea::Block: {
      std::string text = "block " + Number(place.Block) + " (index position " + Number(place.IndexPos) + ")";
      if (place.BytePos != 0) text += ", byte " + Number(place.BytePos);
      return text;
    }
  }
  return "unknown place";
}

std::string DescribeViolation(const CheckViolation& violation) {
  return DescribePlace(violation.Place) + ": " + violation.Message;
}

}  // namespace quildo
