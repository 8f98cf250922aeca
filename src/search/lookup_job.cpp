#include "search/lookup_job.h"

#include "search/search_text.h"

namespace quildo::search {

void LookupJob::Reset() {
  state_.Reset();
  lastShownWord_.Clear();
}

void LookupJob::ResetCursor(std::uint8_t slot) {
  if (slot >= 1 && slot <= kMaxLexCount) Dictionary::InitCursor(state_.Cursors[slot]);
}

LookupOutcome LookupJob::Run(const Text& term, std::uint8_t dispItems) {
  LookupOutcome outcome;
  const bool stale = state_.Stale;
  outcome.Run = MergedLookup(term, slots_, dispItems, state_);
  // After an edit the new list is shown whatever it holds; an abandoned
  // look-up leaves the state stale for the next one.
  const bool refreshed = stale && outcome.Run == LookupRun::CarriedOut;
  // A skipped look-up leaves the list as it was, and that list is shown
  // again when its first headword is the term.
  ResultList& list = state_.List;
  const Text& first = list.Entries[1].Word;
  if (!refreshed && (list.Count == 0 || (first == lastShownWord_ && first != term))) return outcome;
  auto published = std::make_shared<PublishedLookup>();
  published->ListText = BuildListText(list, term);
  published->List = list;
  published->Term = term;
  published->Generations = state_.Generations;
  lastShownWord_ = list.Count == 0 ? Text() : first;
  outcome.Posted = std::move(published);
  return outcome;
}

}  // namespace quildo::search
