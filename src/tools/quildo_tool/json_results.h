#pragma once

// The JSON documents of lookup, search and show --json; json_output.h says
// how their texts are kept.

#include <cstdint>
#include <span>
#include <string_view>

#include "app/dictionary_set.h"
#include "dict/records.h"
#include "dict/text.h"
#include "search/result_list.h"
#include "tools/quildo_tool/json_output.h"

namespace quildo::tool {

// One object a line of the list text that BuildListText made of list for
// term: headword, translation, exact, dictionary, slot; and via, the form
// that was looked up, when given (a base form of what was typed).
JsonDocument LookupJson(const search::ResultList& list, const Text& term, const app::DictionarySet& set,
                        const Text* via = nullptr);

// One match of lookup --match, as LookupJson's objects: exact when the
// headword is the pattern itself.
JsonDocument MatchJson(const ResultEntry& entry, const Text& pattern, const app::DictionarySet& set);

// LookupJson with each entry's distance from term, distances[i] that of
// the list's entry i + 1.
JsonDocument SuggestionsJson(const search::ResultList& list, std::span<const std::uint8_t> distances, const Text& term,
                             const app::DictionarySet& set);

// headword, translation, example, exact (the headword is term), dictionary, slot.
JsonDocument DetailsJson(const ResultEntry& entry, const Text& term, const app::DictionarySet& set);

// headword, translation, dictionary, slot.
JsonDocument HitJson(std::string_view word, std::string_view translation, std::uint8_t slot,
                     const app::DictionarySet& set);

}  // namespace quildo::tool
