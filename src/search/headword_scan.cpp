#include "search/headword_scan.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dict/lock_hold.h"
#include "search/slot_matches.h"

namespace quildo::search {

namespace {

// Matches are handed from a slot's thread to the merge in chunks of this
// many, and a slot runs at most kChunksAhead chunks ahead of the merge, so
// that a pattern that takes every entry is never held in memory whole.
constexpr std::size_t kChunkMatches = 256;
constexpr std::size_t kChunksAhead = 4;

using Chunk = std::vector<ResultEntry>;

// Reading and matching the blocks is nearly all of a scan's cost, and
// parts of the dictionaries share nothing but the merge: so the index
// slots are cut into parts, as many as the processor runs threads at once,
// none smaller than kLeastPartSlots.
constexpr std::uint16_t kLeastPartSlots = 128;

// The matches of one part of a dictionary, found on a thread of its own.
class PartPipe {
 public:
  PartPipe(SlotMatches matches, std::unique_ptr<HeadwordMatcher> matcher, const ScanStop& stop)
      : matches_(std::move(matches)), matcher_(std::move(matcher)), stop_(stop) {
    failed_ = matcher_ == nullptr;
    ended_ = failed_;
    if (!failed_) thread_ = std::thread([this] { Produce(); });
  }
  ~PartPipe() {
    {
      const std::lock_guard hold(mutex_);
      leaving_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  PartPipe(const PartPipe&) = delete;
  PartPipe& operator=(const PartPipe&) = delete;

  // The next match, or nullptr after the last; valid until the next call.
  const ResultEntry* Next() {
    if (at_ < current_.size()) return &current_[at_++];
    std::unique_lock hold(mutex_);
    changed_.wait(hold, [this] { return !chunks_.empty() || ended_; });
    if (chunks_.empty()) return nullptr;
    current_ = std::move(chunks_.front());
    chunks_.pop_front();
    hold.unlock();
    changed_.notify_all();
    at_ = 1;
    return &current_[0];
  }
  // After the last match: whether the part was read to its end.
  bool Whole() {
    const std::lock_guard hold(mutex_);
    return !failed_ && !matches_.TimedOut();
  }
  bool Changed() {
    const std::lock_guard hold(mutex_);
    return matches_.Changed();
  }

 private:
  void Produce() {
    Chunk chunk;
    ResultEntry entry;
    bool more = true;
    while (more) {
      more = matches_.Next(*matcher_, entry, stop_);
      if (more) chunk.push_back(entry);
      if (chunk.size() < kChunkMatches && more) continue;
      std::unique_lock hold(mutex_);
      changed_.wait(hold, [this] { return chunks_.size() < kChunksAhead || leaving_; });
      if (leaving_) break;
      if (!chunk.empty()) chunks_.push_back(std::move(chunk));
      chunk = Chunk();
      chunk.reserve(kChunkMatches);
      hold.unlock();
      changed_.notify_all();
    }
    const std::lock_guard hold(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  SlotMatches matches_;
  std::unique_ptr<HeadwordMatcher> matcher_;
  const ScanStop& stop_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> chunks_;
  bool ended_ = false;
  bool leaving_ = false;
  bool failed_ = false;
  Chunk current_;
  std::size_t at_ = 0;
  std::thread thread_;
};

// One dictionary's matches: its parts' one after the other.
class SlotStream {
 public:
  void Add(std::unique_ptr<PartPipe> part) { parts_.push_back(std::move(part)); }
  const ResultEntry* Next() {
    for (; at_ < parts_.size(); ++at_) {
      if (const ResultEntry* entry = parts_[at_]->Next()) return entry;
    }
    return nullptr;
  }
  bool Whole() const {
    return std::all_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->Whole(); });
  }
  bool Changed() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->Changed(); });
  }

 private:
  std::vector<std::unique_ptr<PartPipe>> parts_;
  std::size_t at_ = 0;
};

using Generations = std::array<std::uint32_t, kMaxLexCount + 1>;

// Each file is looked at once, before its slots are counted and cut, so
// that no part reads it again under the others; the generations it is cut
// at.
Generations FollowFiles(const LexSlots& slots) {
  Generations generations{};
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    const LockHold hold(slots[s].Lock(), slots[s].LockWait());
    if (hold) slots[s].FollowFile();
    generations[s] = slots[s].Generation();
  }
  return generations;
}

// How many parts each slot's index is cut into.
std::array<std::uint16_t, kMaxLexCount + 1> PartCounts(const LexSlots& slots) {
  std::array<std::uint16_t, kMaxLexCount + 1> sizes{};
  std::size_t total = 0;
  for (std::uint8_t s = 1; s <= slots.Count; ++s) total += sizes[s] = slots[s].IndexCount();
  const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
  std::array<std::uint16_t, kMaxLexCount + 1> parts{};
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    const std::size_t share = total == 0 ? 1 : (threads * sizes[s] + total - 1) / total;
    parts[s] = static_cast<std::uint16_t>(std::clamp<std::size_t>(share, 1, std::max(1, sizes[s] / kLeastPartSlots)));
  }
  return parts;
}

// The slot's index cut into parts of about the same number of slots; the
// last part goes to the end, wherever that is by the time it gets there.
void StartParts(const LexSlots& slots, std::uint8_t s, std::uint32_t generation, std::uint16_t parts,
                const HeadwordMatcher& matcher, const ScanStop& stop, SlotStream& stream) {
  const std::uint16_t size = slots[s].IndexCount();
  for (std::uint16_t p = 0; p < parts; ++p) {
    const auto first = static_cast<std::uint16_t>(1 + static_cast<std::size_t>(size) * p / parts);
    const auto last = static_cast<std::uint16_t>(p + 1 == parts ? 0 : static_cast<std::size_t>(size) * (p + 1) / parts);
    stream.Add(std::make_unique<PartPipe>(SlotMatches(slots[s], s, generation, first, last), matcher.Another(), stop));
  }
}

}  // namespace

MatchScanOutcome ScanMatches(const HeadwordMatcher& matcher, const LexSlots& slots, MatchSink& sink,
                             const std::atomic<bool>* stop) {
  ScanStop stopping;
  stopping.Caller = stop;
  std::array<SlotStream, kMaxLexCount + 1> streams;
  std::array<const ResultEntry*, kMaxLexCount + 1> heads{};
  const Generations generations = FollowFiles(slots);
  const std::array<std::uint16_t, kMaxLexCount + 1> parts = PartCounts(slots);
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    StartParts(slots, s, generations[s], parts[s], matcher, stopping, streams[s]);
  }
  for (std::uint8_t s = 1; s <= slots.Count; ++s) heads[s] = streams[s].Next();
  MatchScanOutcome outcome;
  for (;;) {
    // The lowest head; strictly lower, so that equal headwords go by slot.
    std::uint8_t lowest = 0;
    for (std::uint8_t s = 1; s <= slots.Count; ++s) {
      if (heads[s] != nullptr && (lowest == 0 || heads[s]->Word < heads[lowest]->Word)) lowest = s;
    }
    if (lowest == 0) break;
    if (stopping.Set()) break;
    ++outcome.Matches;
    if (!sink.Take(*heads[lowest])) {
      stopping.Merge.store(true, std::memory_order_relaxed);
      break;
    }
    heads[lowest] = streams[lowest].Next();
  }
  outcome.Stopped = outcome.Stopped || stopping.Set();
  if (!outcome.Stopped) {
    for (std::uint8_t s = 1; s <= slots.Count; ++s) {
      outcome.AllScanned = outcome.AllScanned && streams[s].Whole();
      outcome.Changed = outcome.Changed || streams[s].Changed();
    }
  }
  return outcome;
}

}  // namespace quildo::search
