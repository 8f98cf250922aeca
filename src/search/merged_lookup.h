#pragma once

#include <array>
#include <cstdint>

#include "dict/records.h"
#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/result_list.h"

namespace quildo::search {

struct PublishedLookup;

// Where the merged look-up builds its list: the entries as they are read,
// and their order as places in that pool, so that an insertion moves a few
// bytes instead of whole entries; and each slot's resume point as it was
// before, put back when the look-up is abandoned. Nothing in it is meant between
// look-ups, and it is kept so that a look-up neither zeroes nor copies it.
struct MergeRoom {
  std::array<ResultEntry, kMaxListItems + 1> Pool{};    // the listed entries and the one being read
  std::array<std::uint8_t, kMaxListItems + 2> Order{};  // Order[1..count]: places in Pool, in list order
  std::array<EntryCursor, kMaxLexCount + 1> MarksBefore{};
  std::array<std::uint32_t, kMaxLexCount + 1> GenerationsBefore{};
};

// What look-ups carry from one to the next: the list, a reader per slot
// to resume from, and the term of the last look-up carried out.
struct LookupState {
  ResultList List;
  std::array<BlockCursor, kMaxLexCount + 1> Cursors{};  // Cursors[0] unused
  // Each slot's dictionary Generation when the list was read from it.
  std::array<std::uint32_t, kMaxLexCount + 1> Generations{};
  Text PreviousTerm;
  // After an edit the list may not be what the files hold: the next
  // look-up is carried out whatever its term.
  bool Stale = false;
  MergeRoom Room;

  // As the dictionary set leaves it when it opens: no cursor to resume
  // from, an empty first word, an empty previous term.
  void Reset();
};

enum class LookupRun : std::uint8_t {
  CarriedOut,
  Skipped,    // the list could not have come out otherwise; nothing changed
  Abandoned,  // a dictionary stayed locked for its whole wait; nothing changed
};

// The entries that follow term in all dictionaries together, at most
// dispItems of them, into state.List. Each slot is read with the state's
// own reader for it, which holds the dictionary's Lock only for an index
// search or a block copy; a pass that an edit on another thread overtook
// between two blocks of a slot is made again, so that the list shows each
// dictionary as it was at one moment.
LookupRun MergedLookup(const Text& term, const LexSlots& slots, std::uint8_t dispItems, LookupState& state);

// FetchExample for a listed entry on the dictionary of its slot, under that
// dictionary's Lock; false, with the example empty, when the lock was not
// had.
bool FetchExampleOf(const LexSlots& slots, ResultEntry& entry);

// A listed entry's Block and ExtPos hold only while its dictionary is as it
// was when the list was read. When it was edited since, the entry is found
// again (the first with the same headword and translation), under the
// dictionary's Lock; false, with no example left to fetch, when it is gone
// or the lock was not had.
bool RefindEntry(const LexSlots& slots, const PublishedLookup& published, ResultEntry& entry);

// Finds the first entry of dict with entry's headword and translation and
// points entry at it; without one, entry has no example. Under dict's Lock.
bool FindEntryAgain(Dictionary& dict, ResultEntry& entry);

}  // namespace quildo::search
