#pragma once

// The merged look-up of a single term, with no look-up before it.

#include <cstdint>

#include "app/dictionary_set.h"
#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/merged_lookup.h"
#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Whether the invocation looks up in folded order (the default) rather
// than in byte order (--no-fold).
inline bool Folds(const Invocation& invocation) { return !invocation.noFold; }

// For a folded look-up, the set's folded indexes, read from the cache or
// built now; nothing for one in byte order.
void PrepareLookUp(const Invocation& invocation, app::DictionarySet& set);

// Lists in state what follows term in slots, as the window would list it,
// in folded order when fold is set (PrepareLookUp has readied the set's
// indexes). No earlier list can be reused here, so the look-up is always
// carried out, also for the empty term, which the window skips only because
// it has shown nothing yet. False, after a complaint, when a dictionary
// stayed locked.
bool LookUpAlone(const Text& term, const search::LexSlots& slots, std::uint8_t dispItems, bool fold,
                 const Terminal& terminal, search::LookupState& state);

// How many entries at the head of list have term as their headword, its
// very bytes or, when fold is set, its folded form: the list begins with
// them, so they are all there are.
std::uint8_t ExactCount(const search::ResultList& list, const Text& term, bool fold);

}  // namespace quildo::tool
