#pragma once

// A pattern typed into the search field, answered as the look-up worker
// answers a term: the first matches as a published list, and how many
// matched in all.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dict/text.h"
#include "search/headword_match.h"
#include "search/lex_slots.h"
#include "search/lookup_job.h"

namespace quildo::search {

struct PatternLookup {
  // The first matches, at most dispItems, in the look-up's order; none
  // when the pattern was bad or the scan was stopped.
  std::shared_ptr<const PublishedLookup> Posted;
  std::size_t Matches = 0;  // all of them, not only those listed
  std::string Problem;      // why the pattern cannot be used (English)
  bool Stopped = false;     // by the stop flag, before the end
};

PatternLookup RunPatternLookup(const MatchRequest& request, const LexSlots& slots, std::uint8_t dispItems,
                               const std::atomic<bool>* stop);

}  // namespace quildo::search
