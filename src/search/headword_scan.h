#pragma once

// Every headword of the dictionary set that a pattern takes, in the merged
// order of the look-up: byte order across the dictionaries, the lower slot
// first among equal headwords. For the tool, and for the window's worker,
// which can stop a scan as soon as its pattern changes.

#include <atomic>
#include <cstddef>

#include "dict/records.h"
#include "search/headword_match.h"
#include "search/lex_slots.h"

namespace quildo::search {

// Where a scan's matches go, in order: Word, Translation and Slot are set.
class MatchSink {
 public:
  virtual ~MatchSink() = default;
  // False when no more are wanted after this one.
  virtual bool Take(const ResultEntry& entry) = 0;
};

struct MatchScanOutcome {
  std::size_t Matches = 0;  // the number given to the sink
  bool Stopped = false;     // by the sink or the stop flag, before the end
  bool AllScanned = true;   // false when a dictionary stayed locked for its whole wait
  // A dictionary was edited or read again during the scan, which may then
  // have missed or repeated entries around the change: scan again.
  bool Changed = false;
};

// Reads every block of every slot, each slot on a thread of its own with
// a matcher of its own made from matcher, in runs, each under its
// dictionary's Lock for the read alone. A set stop ends the scan before the
// next run or match.
MatchScanOutcome ScanMatches(const HeadwordMatcher& matcher, const LexSlots& slots, MatchSink& sink,
                             const std::atomic<bool>* stop = nullptr);

}  // namespace quildo::search
