#include <span>

#include "app/dictionary_set.h"
#include "search/merged_lookup.h"
#include "search/search_text.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"
#include "tools/quildo_tool/lone_lookup.h"
#include "tools/quildo_tool/lookup_sequence.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

// A single term has no text shown before it, so its list is printed even
// where the window would keep an earlier one.
int RunLookup(const Invocation& invocation, const Terminal& terminal) {
  if (invocation.termsSource) return RunLookupSequence(invocation, terminal);
  Text word;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, word)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  PrepareLookUp(invocation, set);
  search::LookupState state;
  const auto dispItems = static_cast<std::uint8_t>(invocation.count);
  if (!LookUpAlone(word, set.Lexicons(), dispItems, Folds(invocation), terminal, state)) return kExitFailure;
  if (invocation.exact) state.List.Count = ExactCount(state.List, word, Folds(invocation));
  const std::string text = search::BuildListText(state.List, word);
  if (invocation.json) {
    PrintJson(LookupJson(state.List, word, set));
  } else {
    terminal.PrintWindowText(text);
  }
  return state.List.Count == 0 ? kExitNegative : kExitOk;
}

}  // namespace quildo::tool
