#pragma once

// lookup of a word that is listed under another form: "running" under run.

#include <cstdint>

#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/merged_lookup.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Lists in state what follows term, as LookUpAlone (folded when fold is set); when no listed
// headword begins with term and a base form of it is a headword, what
// follows the base form instead, after the line "term → base" on standard
// error. listed is the form whose list state holds. False, after a
// complaint, when a dictionary stayed locked.
bool LookUpOrBaseForm(const Text& term, const search::LexSlots& slots, std::uint8_t dispItems, bool fold,
                      const Terminal& terminal, search::LookupState& state, Text& listed);

}  // namespace quildo::tool
