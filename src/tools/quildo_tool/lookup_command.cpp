#include <span>

#include "app/dictionary_set.h"
#include "search/merged_lookup.h"
#include "search/search_text.h"
#include "tools/quildo_tool/base_form_lookup.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"
#include "tools/quildo_tool/lone_lookup.h"
#include "tools/quildo_tool/lookup_sequence.h"
#include "tools/quildo_tool/lookup_suggestions.h"
#include "tools/quildo_tool/match_command.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

// A single term has no text shown before it, so its list is printed even
// where the window would keep an earlier one.
int RunLookup(const Invocation& invocation, const Terminal& terminal) {
  if (invocation.termsSource) return RunLookupSequence(invocation, terminal);
  if (invocation.match) return RunMatch(invocation, terminal);
  Text word;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, word)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  if (invocation.suggest) return RunSuggestions(word, set, invocation, terminal);
  PrepareLookUp(invocation, set);
  search::LookupState state;
  const auto dispItems = static_cast<std::uint8_t>(invocation.count);
  Text listed;
  if (!LookUpOrBaseForm(word, set.Lexicons(), dispItems, Folds(invocation), terminal, state, listed)) {
    return kExitFailure;
  }
  // Suggestions only when no base form was found either: the list is then
  // still the word's own, and misses it. With -n 0 nothing is listed,
  // which tells nothing of a miss.
  const bool miss = dispItems > 0 && listed == word && IsMiss(state.List, word);
  if (invocation.exact) state.List.Count = ExactCount(state.List, listed, Folds(invocation));
  const std::string text = search::BuildListText(state.List, listed);
  if (invocation.json) {
    PrintJson(LookupJson(state.List, listed, set, listed == word ? nullptr : &listed));
  } else {
    terminal.PrintWindowText(text);
  }
  if (miss) NoteSuggestions(word, set, terminal);
  return state.List.Count == 0 ? kExitNegative : kExitOk;
}

}  // namespace quildo::tool
