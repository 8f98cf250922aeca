#pragma once

// The suggestions for a term that nothing begins with, as a list the
// window shows in the look-up's place: each suggested headword's first
// entry, nearest first.

#include <cstdint>
#include <memory>
#include <vector>

#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/lookup_job.h"
#include "search/suggestions.h"

namespace quildo::search {

// At most dispItems of them, as many as a look-up lists. Nothing when none of the suggested headwords could be read
// (each is read under its dictionary's Lock, and one that is gone is left out).
std::shared_ptr<const PublishedLookup> ListSuggestions(const std::vector<Suggestion>& suggestions, const Text& term,
                                                       const LexSlots& slots, std::uint8_t dispItems);

}  // namespace quildo::search
