#include "search/merged_lookup.h"

#include <algorithm>

#include "dict/entry_reader.h"
#include "dict/lock_hold.h"
#include "search/lookup_job.h"

namespace quildo::search {

namespace {

// Puts e directly behind the last listed entry whose headword is not above
// its own; a full list lets its last entry go. In a list in ascending order
// (every sound dictionary's) that place is found by halving.
void Insert(ResultList& list, std::uint8_t& n, std::uint8_t capacity, const ResultEntry& e, bool ascending) {
  std::uint8_t p = n;
  if (ascending) {
    const auto above = [](const Text& word, const ResultEntry& listed) { return word < listed.Word; };
    const ResultEntry* first = &list.Entries[1];
    p = static_cast<std::uint8_t>(std::upper_bound(first, first + n, e.Word, above) - first);
  } else {
    while (p > 0 && list.Entries[p].Word > e.Word) --p;
  }
  ++p;
  for (std::uint8_t i = n; i >= p; --i) list.Entries[i + 1] = list.Entries[i];
  list.Entries[p] = e;
  if (n < capacity) ++n;
}

bool Ascending(const ResultList& list, std::uint8_t n) {
  for (std::uint8_t i = 2; i <= n; ++i) {
    if (list.Entries[i].Word < list.Entries[i - 1].Word) return false;
  }
  return true;
}

// A saved cursor from before an edit of its dictionary points into blocks
// that may since have changed.
void DropStaleCursor(const Dictionary& dict, EntryCursor& cursor, std::uint32_t& generation) {
  if (generation != dict.Generation()) Dictionary::InitCursor(cursor);
  generation = dict.Generation();
}

}  // namespace

void LookupState::Reset() {
  List = ResultList{};
  for (EntryCursor& cursor : Cursors) Dictionary::InitCursor(cursor);
  Generations.fill(0);
  PreviousTerm.Clear();
  Stale = false;
}

LookupRun MergedLookup(const Text& term, const LexSlots& slots, std::uint8_t dispItems, LookupState& state) {
  // Entry 1 is the smallest headword not below PreviousTerm in all
  // dictionaries; a term between the two would find the same list.
  if (!state.Stale && state.PreviousTerm <= term && term <= state.List.Entries[1].Word) return LookupRun::Skipped;
  const std::uint8_t n = std::min(dispItems, kMaxDispItems);
  ResultList list;
  std::array<EntryCursor, kMaxLexCount + 1> cursors = state.Cursors;
  std::array<std::uint32_t, kMaxLexCount + 1> generations = state.Generations;
  std::uint8_t count = 0;
  bool ascending = true;  // as the main dictionary's entries came
  list.Entries[1].Word.Clear();
  // With no entry to list, no dictionary is read.
  if (n != 0) {
    list.Entries[n].Word = HighestWord();
    for (std::uint8_t s = 1; s <= slots.Count; ++s) {
      Dictionary& dict = slots[s];
      const LockHold hold(dict.Lock(), dict.LockWait());
      if (!hold) return LookupRun::Abandoned;
      dict.FollowFile();
      DropStaleCursor(dict, cursors[s], generations[s]);
      dict.Lookup(term, cursors[s]);
      ResultEntry e;
      e.Slot = s;
      bool found = false;
      dict.Next(e, found);
      if (s == 1) {
        // The main dictionary's entries are taken in its own order.
        for (; count < n && found; dict.Next(e, found)) list.Entries[++count] = e;
      } else {
        if (s == 2) ascending = Ascending(list, count);
        for (; found && e.Word < list.Entries[n].Word; dict.Next(e, found)) Insert(list, count, n, e, ascending);
      }
    }
  }
  list.Count = count;
  state.List = list;
  state.Cursors = cursors;
  state.Generations = generations;
  state.PreviousTerm = term;
  state.Stale = false;
  return LookupRun::CarriedOut;
}

bool FetchExampleOf(const LexSlots& slots, ResultEntry& entry) {
  entry.Example.Clear();
  if (entry.Slot < 1 || entry.Slot > slots.Count) return false;
  Dictionary& dict = slots[entry.Slot];
  const LockHold hold(dict.Lock(), dict.LockWait());
  if (!hold) return false;
  // Read again from a changed file, the entry may stand elsewhere now.
  if (dict.FollowFile() && !FindEntryAgain(dict, entry)) return true;
  dict.FetchExample(entry);
  return true;
}

bool RefindEntry(const LexSlots& slots, const PublishedLookup& published, ResultEntry& entry) {
  if (entry.Slot < 1 || entry.Slot > slots.Count) return false;
  Dictionary& dict = slots[entry.Slot];
  const LockHold hold(dict.Lock(), dict.LockWait());
  if (!hold) return false;
  if (dict.Generation() == published.Generations[entry.Slot]) return true;
  return FindEntryAgain(dict, entry);
}

bool FindEntryAgain(Dictionary& dict, ResultEntry& entry) {
  EntryReader reader(dict, entry.Word);
  ResultEntry e;
  while (reader.Next(e) && e.Word == entry.Word) {
    if (e.Translation == entry.Translation) {
      entry.Block = e.Block;
      entry.ExtPos = e.ExtPos;
      entry.ExtType = e.ExtType;
      return true;
    }
  }
  entry.ExtType = 0;
  return false;
}

}  // namespace quildo::search
