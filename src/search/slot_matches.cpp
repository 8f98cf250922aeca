#include "search/slot_matches.h"

#include <algorithm>

#include "dict/entry_layout.h"
#include "dict/lock_hold.h"

namespace quildo::search {

namespace {

// As the translation scan: a read's cost spread over many blocks, its
// bytes still in the processor's cache when they are decoded.
constexpr std::size_t kRunBytes = 256 * 1024;

}  // namespace

bool SlotMatches::ReadRun() {
  const LockHold hold(dict_.Lock(), dict_.LockWait());
  if (!hold) {
    timedOut_ = true;
    return false;
  }
  changed_ = changed_ || dict_.Generation() != generation_;
  blockSize_ = dict_.Status().Ok() ? dict_.BlockSize() : 0;
  if (blockSize_ == 0) return false;
  std::size_t runLimit = std::max<std::size_t>(1, kRunBytes / blockSize_);
  if (lastSlot_ != 0) {
    if (nextSlot_ > lastSlot_) return false;
    runLimit = std::min<std::size_t>(runLimit, lastSlot_ - nextSlot_ + 1u);
  }
  run_.resize(runLimit * blockSize_);
  blocks_ = dict_.ReadSlotRun(nextSlot_, static_cast<std::uint16_t>(runLimit), run_.data());
  nextSlot_ = static_cast<std::uint16_t>(nextSlot_ + blocks_);
  block_ = 0;
  pos_ = 1;
  word_.Clear();
  return blocks_ > 0;
}

bool SlotMatches::Next(HeadwordMatcher& matcher, ResultEntry& entry, const ScanStop& stop) {
  for (;;) {
    if (block_ >= blocks_ && (stop.Set() || !ReadRun())) return false;
    const std::uint8_t* block = run_.data() + static_cast<std::size_t>(block_) * blockSize_;
    const EntryLayout layout = ReadHeadwordLayout(block, blockSize_, pos_);
    if (layout.AtEnd()) {
      // Each block's first headword is stored whole.
      ++block_;
      pos_ = 1;
      word_.Clear();
      continue;
    }
    ExpandHeadword(block, layout, word_, word_);
    const std::uint16_t at = pos_;
    pos_ = layout.NextPos(pos_);
    if (!matcher.Matches(word_.view())) continue;
    const EntryLayout whole = ReadEntryLayout(block, blockSize_, at, true);
    ClearEntry(entry);
    entry.Word = word_;
    entry.Translation.Assign(block + whole.TranslationPos - 1, whole.TranslationLength);
    entry.Slot = slot_;
    return true;
  }
}

}  // namespace quildo::search
