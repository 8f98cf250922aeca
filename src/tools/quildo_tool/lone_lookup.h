#pragma once

// The merged look-up of a single term, with no look-up before it.

#include <cstdint>

#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/merged_lookup.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Lists in state what follows term in slots, as the window would list it.
// No earlier list can be reused here, so the look-up is always carried out,
// also for the empty term, which the window skips only because it has
// shown nothing yet. False, after a complaint, when a dictionary stayed
// locked.
bool LookUpAlone(const Text& term, const search::LexSlots& slots, std::uint8_t dispItems, const Terminal& terminal,
                 search::LookupState& state);

// How many entries at the head of list have term as their headword: the
// list is in headword order from term on, so they are all there are.
std::uint8_t ExactCount(const search::ResultList& list, const Text& term);

}  // namespace quildo::tool
