#pragma once

// lookup's "did you mean": the headwords near a term that nothing begins
// with.

#include "app/dictionary_set.h"
#include "dict/text.h"
#include "search/result_list.h"
#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Whether list, the look-up of term, has nothing that begins with it
// (folded): then lookup adds its suggestions.
bool IsMiss(const search::ResultList& list, const Text& term);

// One line on standard error, "did you mean: " and the suggestions for
// term, nearest first; nothing when there are none.
void NoteSuggestions(const Text& term, const app::DictionarySet& set, const Terminal& terminal);

// lookup --suggest: the suggestions alone, in lookup's lines or its JSON
// with each entry's distance; exit code 1 when there are none.
int RunSuggestions(const Text& term, const app::DictionarySet& set, const Invocation& invocation,
                   const Terminal& terminal);

}  // namespace quildo::tool
