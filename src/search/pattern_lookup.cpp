#include "search/pattern_lookup.h"

#include <algorithm>

#include "search/headword_scan.h"
#include "search/search_text.h"

namespace quildo::search {

namespace {

constexpr int kPatternPasses = 2;

// Keeps the first matches for the list and counts every one, so that the
// window can say how many the list leaves out.
class ListingSink final : public MatchSink {
 public:
  ListingSink(ResultList& list, std::uint8_t room) : list_(list), room_(room) {}
  bool Take(const ResultEntry& entry) override {
    if (list_.Count < room_) CopyUsed(entry, list_.Entries[++list_.Count]);
    return true;
  }

 private:
  ResultList& list_;
  std::uint8_t room_;
};

// The scan gives no place in a block that details could fetch an example
// from; a generation that is not the dictionary's makes details find each
// entry again by its headword and translation.
void MarkPlacesUnknown(const LexSlots& slots, PublishedLookup& published) {
  for (std::uint8_t slot = 1; slot <= slots.Count; ++slot) {
    published.Generations[slot] = slots[slot].Generation() + 1;
  }
}

}  // namespace

PatternLookup RunPatternLookup(const MatchRequest& request, const LexSlots& slots, std::uint8_t dispItems,
                               const std::atomic<bool>* stop) {
  PatternLookup answer;
  MatcherOrProblem made = HeadwordMatcher::Make(request);
  if (!made.Matcher) {
    answer.Problem = std::move(made.Problem);
    return answer;
  }
  auto published = std::make_shared<PublishedLookup>();
  const auto room = static_cast<std::uint8_t>(std::min(dispItems, kMaxListItems));
  MatchScanOutcome outcome;
  // An edit during the scan may have cost it entries around the change;
  // one more pass is taken, as the merged look-up takes one.
  for (int pass = 0; pass < kPatternPasses; ++pass) {
    ClearList(published->List);
    ListingSink sink(published->List, room);
    outcome = ScanMatches(*made.Matcher, slots, sink, stop);
    if (!outcome.Changed || outcome.Stopped) break;
  }
  answer.Matches = outcome.Matches;
  answer.Stopped = outcome.Stopped;
  if (outcome.Stopped) return answer;
  published->Term = Text(request.Pattern);
  published->FollowsTerm = false;
  WriteListText(published->List, published->Term, published->ListText, ListTextRoom(room));
  MarkPlacesUnknown(slots, *published);
  answer.Posted = std::move(published);
  return answer;
}

}  // namespace quildo::search
