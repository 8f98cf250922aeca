#include <span>
#include <string>

#include "app/dictionary_set.h"
#include "search/merged_lookup.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"
#include "tools/quildo_tool/lone_lookup.h"
#include "tools/quildo_tool/operands.h"
#include "tools/quildo_tool/result_text.h"

namespace quildo::tool {

namespace {

// The details are those of the list's first entry, which a list of one
// entry holds as well as a longer one.
constexpr std::uint8_t kFirstEntryOnly = 1;

std::string NothingFollows(const Invocation& invocation) {
  const std::size_t dictionaries = invocation.operands.size() - 1;
  const std::string where =
      dictionaries == 1 ? invocation.operands[1] : "the " + std::to_string(dictionaries) + " dictionaries";
  const std::string word = "\"" + invocation.operands[0] + "\"";
  return "no entry of " + where + (invocation.exact ? " has the headword " : " follows ") + word;
}

}  // namespace

int RunShow(const Invocation& invocation, const Terminal& terminal) {
  Text word;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, word)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  PrepareLookUp(invocation, set);
  search::LookupState state;
  if (!LookUpAlone(word, set.Lexicons(), kFirstEntryOnly, Folds(invocation), terminal, state)) return kExitFailure;
  if (invocation.exact) state.List.Count = ExactCount(state.List, word, Folds(invocation));
  if (state.List.Count == 0) {
    if (invocation.json) PrintJson(nullptr);
    terminal.Complain(NothingFollows(invocation));
    return kExitNegative;
  }
  ResultEntry entry = state.List.Entries[1];
  if (entry.ExtType == 0) {
    entry.Example.Clear();
  } else if (!search::FetchExampleOf(set.Lexicons(), entry)) {
    terminal.Complain("the entry's dictionary stayed locked; its example was not read");
    return kExitFailure;
  }
  if (invocation.json) {
    PrintJson(DetailsJson(entry, word, set));
  } else {
    // The details text ends right after the example; a terminal wants the
    // line ended.
    terminal.PrintLine(DetailsText(entry, terminal.LineEnd()));
  }
  return kExitOk;
}

}  // namespace quildo::tool
