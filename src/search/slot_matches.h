#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dict/dictionary.h"
#include "dict/records.h"
#include "search/headword_match.h"

namespace quildo::search {

// What ends a scan early: the caller's flag (nullptr without one), or the
// merge's own once its sink wants no more.
struct ScanStop {
  const std::atomic<bool>* Caller = nullptr;
  std::atomic<bool> Merge{false};

  bool Set() const {
    return Merge.load(std::memory_order_relaxed) || (Caller != nullptr && Caller->load(std::memory_order_relaxed));
  }
};

// One dictionary's matches in its own order, or those of the index slots
// first..last of it (last 0: to the end), read in runs of blocks, each
// run under the dictionary's Lock for the read alone. The file is looked
// at (FollowFile) by the caller, before it cuts the slots into parts. Only headwords are
// decoded; a translation only for an entry that matches.
class SlotMatches {
 public:
  // generation: the dictionary's Generation when first and last were
  // chosen.
  SlotMatches(Dictionary& dict, std::uint8_t slot, std::uint32_t generation, std::uint16_t first = 1,
              std::uint16_t last = 0)
      : dict_(dict), slot_(slot), generation_(generation), nextSlot_(first), lastSlot_(last) {}

  // The next match into entry; false after the last, or when stop is set
  // (looked at before each run) or the dictionary stayed locked (TimedOut).
  bool Next(HeadwordMatcher& matcher, ResultEntry& entry, const ScanStop& stop);
  bool TimedOut() const { return timedOut_; }
  // The dictionary was edited or read again since generation: slots may
  // have moved, so entries around the change may be missed or repeated.
  bool Changed() const { return changed_; }

 private:
  bool ReadRun();

  Dictionary& dict_;
  std::uint8_t slot_;
  std::uint32_t generation_;
  std::vector<std::uint8_t> run_;
  std::uint16_t blockSize_ = 0;
  std::uint16_t blocks_ = 0;  // in the run
  std::uint16_t block_ = 0;   // the run's block being walked
  std::uint16_t pos_ = 1;     // the next entry's place in it
  std::uint16_t nextSlot_;    // the index slot of the next run's first block
  std::uint16_t lastSlot_;
  bool timedOut_ = false;
  bool changed_ = false;
  Text word_;
};

}  // namespace quildo::search
