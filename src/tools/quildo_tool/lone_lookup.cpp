#include "tools/quildo_tool/lone_lookup.h"

namespace quildo::tool {

bool LookUpAlone(const Text& term, const search::LexSlots& slots, std::uint8_t dispItems, const Terminal& terminal,
                 search::LookupState& state) {
  state.Reset();
  // A previous term above every term the tool takes: the look-up can never
  // pass for one whose answer is known already.
  state.PreviousTerm = HighestWord();
  if (search::MergedLookup(term, slots, dispItems, state) != search::LookupRun::Abandoned) return true;
  terminal.Complain("a dictionary stayed locked; nothing was looked up");
  return false;
}

std::uint8_t ExactCount(const search::ResultList& list, const Text& term) {
  std::uint8_t count = 0;
  while (count < list.Count && list.Entries[count + 1].Word == term) ++count;
  return count;
}

}  // namespace quildo::tool
