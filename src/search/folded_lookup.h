#pragma once

// The merged look-up in folded order: "bank" lists "Bank", "BANK" and
// "ＢＡＮＫ" with it, the entries whose headword is the term's very bytes
// first.

#include <array>
#include <cstdint>

#include "dict/records.h"
#include "dict/text.h"
#include "search/fold.h"
#include "search/folded_index.h"
#include "search/folded_reader.h"
#include "search/lex_slots.h"
#include "search/merged_lookup.h"
#include "search/result_list.h"

namespace quildo::search {

// What the folded look-up keeps beside the LookupState: the list as it is
// merged with each entry's folded form, a reader per slot, and what the
// last look-up needs to be known as the same again. Kept between look-ups,
// so that none allocates.
struct FoldedRoom {
  std::array<ResultEntry, kMaxListItems + 1> Pool{};
  std::array<FoldedKey, kMaxListItems + 1> Keys{};
  std::array<bool, kMaxListItems + 1> Exact{};
  std::array<std::uint8_t, kMaxListItems + 2> Order{};
  std::array<PlacedReader, kMaxLexCount + 1> Readers{};
  // Where each slot's index placed the last term, to go on from.
  struct Resume {
    std::uint64_t Index = 0;  // its Serial
    std::uint32_t Epoch = 0;
    std::size_t Bound = 0;
  };
  std::array<Resume, kMaxLexCount + 1> Resumes{};
  FoldedKey Term;
  FoldedKey PreviousTerm;
  FoldedKey First;           // the folded form of the list's first entry
  FoldedKey Last;            // of its last, when it is full
  bool ListedExact = false;  // its first entry is the previous term itself
  // The slots read through their folded index by the last look-up, a bit
  // each: a slot whose index came or went since may list otherwise.
  std::uint16_t Indexed = 0;
  bool Valid = false;  // the above describe the state's list
};

// The entries of all dictionaries from term's folded form on, at most
// dispItems of them, into state.List: those whose headword is term itself
// first, then the others of the same folded form, then what follows, in
// FoldedOrder. A slot whose folded index is not ready (or stale, which asks
// for it to be built again) is read in byte order from term, its entries
// merged in folded order. Each slot is read under its dictionary's Lock.
LookupRun FoldedMergedLookup(const Text& term, const LexSlots& slots, std::uint8_t dispItems, LookupState& state,
                             FoldedRoom& room);

}  // namespace quildo::search
