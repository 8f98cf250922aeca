#pragma once

// Every entry of one dictionary in folded order, so that "bank" finds
// "Bank" and "ＢＡＮＫ" beside it although byte order puts them apart.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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

// Entries that an index reads where they lie (a cache file it maps)
// rather than holding them: they may have been damaged since they were
// written, so each use of one must bear a wrong block or place.
class FoldedIndexStore {
 public:
  virtual ~FoldedIndexStore() = default;
  virtual std::span<const FoldedIndexEntry> Entries() const = 0;
  // Whether the entries were lost under the index (their file cut): cheap,
  // asked at every look-up.
  virtual bool Lost() const = 0;
  // Whether every entry is as it was written: reads them all.
  virtual bool Verify() const = 0;
  // Found damaged: is not to be read again.
  virtual void Discard() const = 0;
};

// A dictionary's entries in FoldedOrder, as its file was at one block
// epoch: an index whose Epoch is not the dictionary's BlockEpoch() names
// places that may hold anything now and is never read.
class FoldedIndex {
 public:
  FoldedIndex(std::vector<FoldedIndexEntry> entries, std::uint32_t epoch);
  FoldedIndex(std::shared_ptr<const FoldedIndexStore> store, std::uint32_t epoch);

  std::span<const FoldedIndexEntry> Entries() const { return entries_; }
  std::uint32_t Epoch() const { return epoch_; }
  bool CurrentFor(const Dictionary& dict) const {
    return epoch_ == dict.BlockEpoch() && (store_ == nullptr || !store_->Lost());
  }
  // Where the entries lie when the index does not hold them; null then.
  const FoldedIndexStore* Store() const { return store_.get(); }
  // No two indexes of a process share it, as two at one address in turn
  // may (the one before freed), or two of one epoch do.
  std::uint64_t Serial() const { return serial_; }

 private:
  std::vector<FoldedIndexEntry> owned_;
  std::shared_ptr<const FoldedIndexStore> store_;
  std::span<const FoldedIndexEntry> entries_;
  std::uint32_t epoch_;
  std::uint64_t serial_;
};

// Walks every entry of dict with a reader of its own and sorts them. Null
// when the dictionary changed during the walk, its lock was not had, or it
// has no usable file.
std::shared_ptr<const FoldedIndex> BuildFoldedIndex(Dictionary& dict);

}  // namespace quildo::search
