#pragma once

// Every entry of one dictionary in folded order, so that "bank" finds
// "Bank" and "ＢＡＮＫ" beside it although byte order puts them apart.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dict/dictionary.h"
#include "search/fold.h"

namespace quildo::search {

// The first bytes of a folded form as numbers, so that most compares are
// two integer compares; zeros past the form's end. No headword holds a zero
// byte, so a form shorter than the prefix sorts as it would whole.
struct FoldedPrefix {
  std::uint64_t Head = 0;  // folded bytes 0..7, big-endian
  std::uint32_t Tail = 0;  // folded bytes 8..11, big-endian

  static constexpr std::size_t kBytes = 12;
  static FoldedPrefix Of(std::string_view folded);
  // Whether the whole form is in the prefix, so that equal prefixes are
  // equal forms.
  bool Whole() const { return (Tail & 0xFFu) == 0; }
  friend auto operator<=>(const FoldedPrefix&, const FoldedPrefix&) = default;
};

// One entry: its folded prefix and where it stands in the file. 16 bytes.
struct FoldedIndexEntry {
  std::uint64_t Head = 0;  // the folded prefix's parts, kept apart so that
  std::uint32_t Tail = 0;  // the entry has no padding
  std::uint16_t Block = 0;
  std::uint16_t Pos = 0;  // of the entry's length word in the block, from 1

  FoldedPrefix Prefix() const { return {Head, Tail}; }
};
static_assert(sizeof(FoldedIndexEntry) == 16);

// A dictionary's entries in FoldedOrder, as its file was at one block
// epoch: an index whose Epoch is not the dictionary's BlockEpoch() names
// places that may hold anything now and is never read.
class FoldedIndex {
 public:
  FoldedIndex(std::vector<FoldedIndexEntry> entries, std::uint32_t epoch)
      : entries_(std::move(entries)), epoch_(epoch) {}

  const std::vector<FoldedIndexEntry>& Entries() const { return entries_; }
  std::uint32_t Epoch() const { return epoch_; }
  bool CurrentFor(const Dictionary& dict) const { return epoch_ == dict.BlockEpoch(); }

 private:
  std::vector<FoldedIndexEntry> entries_;
  std::uint32_t epoch_;
};

// Walks every entry of dict with a reader of its own and sorts them. Null
// when the dictionary changed during the walk, its lock was not had, or it
// has no usable file.
std::shared_ptr<const FoldedIndex> BuildFoldedIndex(Dictionary& dict);

}  // namespace quildo::search
