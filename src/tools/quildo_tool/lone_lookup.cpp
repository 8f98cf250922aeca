#include "tools/quildo_tool/lone_lookup.h"

#include <memory>

#include "search/fold.h"
#include "search/folded_lookup.h"

namespace quildo::tool {

void PrepareLookUp(const Invocation& invocation, app::DictionarySet& set) {
  if (Folds(invocation)) set.BuildFoldedIndexes(app::FoldedBuild::Now);
}

bool LookUpAlone(const Text& term, const search::LexSlots& slots, std::uint8_t dispItems, bool fold,
                 const Terminal& terminal, search::LookupState& state) {
  state.Reset();
  // A previous term above every term the tool takes: the look-up can never
  // pass for one whose answer is known already.
  state.PreviousTerm = HighestWord();
  search::LookupRun run = search::LookupRun::Abandoned;
  if (fold) {
    // A new room knows no list before: nothing is skipped.
    const auto room = std::make_unique<search::FoldedRoom>();
    run = search::FoldedMergedLookup(term, slots, dispItems, state, *room);
  } else {
    run = search::MergedLookup(term, slots, dispItems, state);
  }
  if (run != search::LookupRun::Abandoned) return true;
  terminal.Complain("a dictionary stayed locked; nothing was looked up");
  return false;
}

std::uint8_t ExactCount(const search::ResultList& list, const Text& term, bool fold) {
  const std::string folded = fold ? search::FoldToString(term.view()) : std::string();
  const auto matches = [&](const Text& word) {
    return fold ? search::FoldToString(word.view()) == folded : word == term;
  };
  std::uint8_t count = 0;
  while (count < list.Count && matches(list.Entries[count + 1].Word)) ++count;
  return count;
}

}  // namespace quildo::tool
