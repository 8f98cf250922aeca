#include "search/suggestion_lookup.h"

#include <algorithm>

#include "dict/entry_reader.h"
#include "dict/lock_hold.h"
#include "search/search_text.h"

namespace quildo::search {

namespace {

// The headword's first entry in its dictionary, with its place there as of
// generation; false when the headword is gone or the lock was not had.
bool ReadFirstEntry(const LexSlots& slots, const Suggestion& suggestion, ResultEntry& entry,
                    std::uint32_t& generation) {
  if (suggestion.Slot < 1 || suggestion.Slot > slots.Count) return false;
  Dictionary& dict = slots[suggestion.Slot];
  const LockHold hold(dict.Lock(), dict.LockWait());
  if (!hold) return false;
  EntryReader reader(dict, suggestion.Word);
  if (!reader.Next(entry) || entry.Word != suggestion.Word) return false;
  entry.Slot = suggestion.Slot;
  generation = dict.Generation();
  return true;
}

}  // namespace

std::shared_ptr<const PublishedLookup> ListSuggestions(const std::vector<Suggestion>& suggestions, const Text& term,
                                                       const LexSlots& slots, std::uint8_t dispItems) {
  const std::uint8_t room = std::min(dispItems, kMaxListItems);
  auto published = std::make_shared<PublishedLookup>();
  ResultList& list = published->List;
  for (const Suggestion& suggestion : suggestions) {
    if (list.Count >= room) break;
    ResultEntry& entry = list.Entries[list.Count + 1];
    if (ReadFirstEntry(slots, suggestion, entry, published->Generations[suggestion.Slot])) {
      ++list.Count;
    } else {
      ClearEntry(entry);
    }
  }
  if (list.Count == 0) return nullptr;
  published->Term = term;
  published->FollowsTerm = false;
  WriteListText(list, term, published->ListText, ListTextRoom(room));
  return published;
}

}  // namespace quildo::search
