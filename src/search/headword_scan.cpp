#include "search/headword_scan.h"

#include <array>
#include <optional>
#include <vector>

#include "dict/entry_layout.h"
#include "dict/lock_hold.h"

namespace quildo::search {

namespace {

// As the translation scan: a read's cost spread over many blocks, its
// bytes still in the processor's cache when they are decoded.
constexpr std::size_t kRunBytes = 256 * 1024;

bool Stopping(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// One dictionary's matches in its own order. Only headwords are decoded;
// a translation only for an entry that matches.
class SlotMatches {
 public:
  SlotMatches(Dictionary& dict, std::uint8_t slot) : dict_(dict), slot_(slot) {}

  // The next match into entry; false after the last, or when the scan
  // stops or the dictionary stayed locked (TimedOut).
  bool Next(HeadwordMatcher& matcher, ResultEntry& entry, const std::atomic<bool>* stop);
  bool TimedOut() const { return timedOut_; }

 private:
  bool ReadRun();

  Dictionary& dict_;
  std::uint8_t slot_;
  std::vector<std::uint8_t> run_;
  std::uint16_t blockSize_ = 0;
  std::uint16_t blocks_ = 0;    // in the run
  std::uint16_t block_ = 0;     // the run's block being walked
  std::uint16_t pos_ = 1;       // the next entry's place in it
  std::uint16_t nextSlot_ = 1;  // the index slot of the next run's first block
  bool started_ = false;
  bool timedOut_ = false;
  Text word_;
};

bool SlotMatches::ReadRun() {
  const LockHold hold(dict_.Lock(), dict_.LockWait());
  if (!hold) {
    timedOut_ = true;
    return false;
  }
  if (!started_) {
    dict_.FollowFile();
    started_ = true;
  }
  blockSize_ = dict_.Status().Ok() ? dict_.BlockSize() : 0;
  if (blockSize_ == 0) return false;
  const std::size_t runLimit = std::max<std::size_t>(1, kRunBytes / blockSize_);
  run_.resize(runLimit * blockSize_);
  blocks_ = dict_.ReadSlotRun(nextSlot_, static_cast<std::uint16_t>(runLimit), run_.data());
  nextSlot_ = static_cast<std::uint16_t>(nextSlot_ + blocks_);
  block_ = 0;
  pos_ = 1;
  word_.Clear();
  return blocks_ > 0;
}

bool SlotMatches::Next(HeadwordMatcher& matcher, ResultEntry& entry, const std::atomic<bool>* stop) {
  for (;;) {
    if (block_ >= blocks_ && (Stopping(stop) || !ReadRun())) return false;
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

}  // namespace

MatchScanOutcome ScanMatches(HeadwordMatcher& matcher, const LexSlots& slots, MatchSink& sink,
                             const std::atomic<bool>* stop) {
  std::vector<SlotMatches> streams;
  streams.reserve(slots.Count);
  std::array<ResultEntry, kMaxLexCount + 1> heads{};
  std::array<bool, kMaxLexCount + 1> held{};
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    streams.emplace_back(slots[s], s);
    held[s] = streams.back().Next(matcher, heads[s], stop);
  }
  MatchScanOutcome outcome;
  for (;;) {
    // The lowest head; strictly lower, so that equal headwords go by slot.
    std::uint8_t lowest = 0;
    for (std::uint8_t s = 1; s <= slots.Count; ++s) {
      if (held[s] && (lowest == 0 || heads[s].Word < heads[lowest].Word)) lowest = s;
    }
    if (lowest == 0) break;
    if (Stopping(stop) || !sink.Take(heads[lowest])) {
      outcome.Stopped = true;
      break;
    }
    ++outcome.Matches;
    held[lowest] = streams[lowest - 1u].Next(matcher, heads[lowest], stop);
  }
  outcome.Stopped = outcome.Stopped || Stopping(stop);
  for (const SlotMatches& stream : streams) outcome.AllScanned = outcome.AllScanned && !stream.TimedOut();
  return outcome;
}

}  // namespace quildo::search
