#include "search/folded_lookup.h"

#include <algorithm>

#include "dict/lock_hold.h"
#include "search/folded_ceiling.h"
#include "search/folded_index.h"
#include "search/folded_indexes.h"

namespace quildo::search {

namespace {

std::strong_ordering FoldedCompare(const FoldedKey& a, const FoldedKey& b) {
  return detail::ByteOrder(a.view(), b.view());
}

// The list as it is merged, in the room: entries in the order of (headword
// is the term, first; folded form; bytes), each with its folded form.
class FoldedList {
 public:
  FoldedList(FoldedRoom& room, std::uint8_t capacity) : room_(room), capacity_(capacity) {}

  // The entry the next read goes into.
  ResultEntry& Reading(std::uint8_t slot) {
    ResultEntry& e = room_.Pool[reading_];
    e.Slot = slot;
    return e;
  }
  // Folds the entry read and notes whether it is the term itself.
  const FoldedKey& Weigh(const Text& term) {
    const ResultEntry& e = room_.Pool[reading_];
    Fold(e.Word.view(), room_.Keys[reading_]);
    room_.Exact[reading_] = e.Word == term;
    return room_.Keys[reading_];
  }
  bool Full() const { return count_ == capacity_; }
  void Clear() {
    count_ = 0;
    reading_ = 0;
  }
  // Whether the entry read would be listed.
  bool BelowBound() const { return !Full() || Less(reading_, room_.Order[capacity_]); }
  // The folded form of the last listed entry of a full list.
  const FoldedKey* BoundKey() const { return Full() ? &room_.Keys[room_.Order[capacity_]] : nullptr; }

  // The entry read goes behind the last listed one not above it; a full
  // list lets its last go.
  void Insert() {
    std::uint8_t lo = 0;  // At(1..lo) are not above the entry, At(hi + 1..count) are
    std::uint8_t hi = count_;
    while (lo < hi) {
      const auto mid = static_cast<std::uint8_t>((lo + hi + 1) / 2);
      if (Less(reading_, room_.Order[mid]))
        hi = static_cast<std::uint8_t>(mid - 1);
      else
        lo = mid;
    }
    const auto p = static_cast<std::uint8_t>(lo + 1);
    for (std::uint8_t i = count_; i >= p; --i) room_.Order[i + 1] = room_.Order[i];
    room_.Order[p] = reading_;
    if (Full()) {
      reading_ = room_.Order[count_ + 1];
    } else {
      ++count_;
      reading_ = count_;
    }
  }

  // The folded forms of the first and the last listed entry (HighestWord's
  // past the end of a list with room for more), and whether an entry was
  // listed first for being the term.
  void NoteEnds(FoldedRoom& room) const {
    if (count_ != 0)
      room.First = room_.Keys[room_.Order[1]];
    else
      Fold(HighestWord().view(), room.First);
    if (Full() && count_ != 0)
      room.Last = room_.Keys[room_.Order[count_]];
    else
      Fold(HighestWord().view(), room.Last);
    room.ListedExact = count_ != 0 && room_.Exact[room_.Order[1]];
  }

  void WriteTo(ResultList& list) const {
    list.Count = count_;
    for (std::uint8_t i = 1; i <= count_; ++i) {
      ResultEntry& to = list.Entries[i];
      CopyUsed(room_.Pool[room_.Order[i]], to);
      to.Example.Clear();
      to.LineEnd = 0;
    }
    for (std::size_t i = count_ + 1u; i < list.Entries.size(); ++i) ClearEntry(list.Entries[i]);
    if (!Full()) list.Entries[capacity_].Word = HighestWord();
  }

 private:
  bool Less(std::uint8_t a, std::uint8_t b) const {
    if (room_.Exact[a] != room_.Exact[b]) return room_.Exact[a];
    const std::strong_ordering folded = FoldedCompare(room_.Keys[a], room_.Keys[b]);
    if (std::is_neq(folded)) return std::is_lt(folded);
    return room_.Pool[a].Word < room_.Pool[b].Word;
  }

  FoldedRoom& room_;
  std::uint8_t capacity_;
  std::uint8_t count_ = 0;
  std::uint8_t reading_ = 0;
};

// Whether the folded form of the index's entry sorts below the term's.
bool EntryBelow(const FoldedIndexEntry& e, const FoldedPrefix& termPrefix, const FoldedKey& term, Dictionary& dict,
                PlacedReader& reader, FoldedKey& scratch, Text& word) {
  const FoldedPrefix prefix = e.Prefix();
  if (prefix != termPrefix) return prefix < termPrefix;
  // Equal prefixes with room for more: the whole forms decide.
  if (termPrefix.Whole()) return false;
  if (!reader.ReadWord(dict, e.Block, e.Pos, word)) return false;
  Fold(word.view(), scratch);
  return std::is_lt(FoldedCompare(scratch, term));
}

// The first entry of index whose folded form is not below term's, those
// before from being below it.
std::size_t LowerBound(const FoldedIndex& index, const FoldedKey& term, Dictionary& dict, PlacedReader& reader,
                       std::size_t from) {
  const FoldedPrefix termPrefix = FoldedPrefix::Of(term.view());
  FoldedKey scratch;
  Text word;
  return FoldedLowerBound(index.Entries(), from, [&](const FoldedIndexEntry& e) {
    return EntryBelow(e, termPrefix, term, dict, reader, scratch, word);
  });
}

// Where the search for the term's place in index may start: the last
// term's place holds for a term not below it in the same index.
std::size_t ResumeFrom(const FoldedRoom& room, std::uint8_t s, const FoldedIndex& index) {
  const FoldedRoom::Resume& resume = room.Resumes[s];
  const bool onward = room.Valid && resume.Index == index.Serial() && resume.Epoch == index.Epoch() &&
                      std::is_lteq(FoldedCompare(room.PreviousTerm, room.Term));
  return onward ? resume.Bound : 0;
}

// Whether an entry of this prefix, after the term's own folded form, can
// no longer come into a full list whose last entry has bound's form.
bool PastBound(const FoldedPrefix& entry, const FoldedPrefix& termPrefix, const FoldedKey* bound) {
  return bound != nullptr && entry > termPrefix && entry > FoldedPrefix::Of(bound->view());
}

// A slot read through its folded index, from the term's folded form on, up
// to the ceiling's prefix.
void ReadIndexed(const FoldedIndex& index, const Text& term, std::uint8_t s, Dictionary& dict, PlacedReader& reader,
                 const FoldedCeiling& ceiling, FoldedRoom& room, FoldedList& list) {
  const std::span<const FoldedIndexEntry> entries = index.Entries();
  const FoldedPrefix termPrefix = FoldedPrefix::Of(room.Term.view());
  reader.BeginLookUp();
  const std::size_t first = ceiling.Placed(s, index)
                                ? ceiling.First[s]
                                : LowerBound(index, room.Term, dict, reader, ResumeFrom(room, s, index));
  room.Resumes[s] = {index.Serial(), index.Epoch(), first};
  for (std::size_t i = first; i < entries.size(); ++i) {
    const FoldedIndexEntry& e = entries[i];
    const FoldedPrefix prefix = e.Prefix();
    if (prefix > ceiling.Prefix || PastBound(prefix, termPrefix, list.BoundKey())) return;
    if (!reader.Read(dict, e.Block, e.Pos, list.Reading(s))) continue;
    const FoldedKey& folded = list.Weigh(term);
    if (list.BelowBound()) {
      list.Insert();
    } else if (std::is_neq(FoldedCompare(folded, room.Term))) {
      // Past the term's own folded form no entry is the term, and each
      // sorts above the one before.
      return;
    }
  }
}

// A slot without a current index: what follows term in byte order, as many
// entries as the list holds, merged in folded order.
bool ReadInByteOrder(const Text& term, std::uint8_t s, Dictionary& dict, std::uint8_t n, std::int64_t& now,
                     LookupState& state, FoldedList& list) {
  BlockCursor& reader = state.Cursors[s];
  if (!dict.FollowAndLookup(term, reader, now)) return false;
  state.Generations[s] = reader.Generation;
  for (std::uint8_t k = 0; k < n && dict.Next(reader, list.Reading(s)); ++k) {
    list.Weigh(term);
    if (list.BelowBound()) list.Insert();
  }
  return !reader.TimedOut;
}

// The slot's index when it is current for dict as it is now (under dict's
// Lock, after FollowFile); else null, and the index is asked for.
std::shared_ptr<const FoldedIndex> CurrentIndex(const LexSlots& slots, std::uint8_t s, const Dictionary& dict) {
  if (slots.Folded == nullptr) return nullptr;
  std::shared_ptr<const FoldedIndex> index = slots.Folded->Current(s);
  if (index && index->CurrentFor(dict)) return index;
  slots.Folded->Want(s);
  // Built again at once where nothing builds in the background.
  index = slots.Folded->Current(s);
  return index && index->CurrentFor(dict) ? index : nullptr;
}

// The slots whose index is current for their dictionary now, their indexes
// into ready; a bit each for those whose index is the one the last look-up
// read: one put in its place since (built again after damage) may list
// otherwise.
std::uint16_t IndexedSlots(const LexSlots& slots, const FoldedRoom& room, ReadyIndexes& ready) {
  std::uint16_t mask = 0;
  if (slots.Folded == nullptr) return mask;
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    std::shared_ptr<const FoldedIndex> index = slots.Folded->Current(s);
    if (!index || !index->CurrentFor(slots[s])) continue;
    if (index->Serial() == room.Resumes[s].Index) mask = static_cast<std::uint16_t>(mask | (1u << s));
    ready[s] = std::move(index);
  }
  return mask;
}

// The ceiling the ready indexes set for the term, where their prefixes
// alone place it; none (every entry read) where its folded form is longer.
FoldedCeiling CeilingFor(const ReadyIndexes& ready, const LexSlots& slots, std::uint8_t n, const FoldedRoom& room) {
  const FoldedPrefix termPrefix = FoldedPrefix::Of(room.Term.view());
  if (!termPrefix.Whole()) return {};
  std::array<std::size_t, kMaxLexCount + 1> from{};
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    if (ready[s]) from[s] = ResumeFrom(room, s, *ready[s]);
  }
  return FindFoldedCeiling(ready, slots.Count, termPrefix, n, from);
}

// Whether no entry the ceiling passed over could have been listed: the list
// is full and its last entry's prefix is not above the ceiling, so each of
// those sorts after it. (An entry that could not be read, or an index that
// changed since the ceiling was found, may leave it otherwise.)
bool CeilingHeld(const FoldedCeiling& ceiling, const FoldedList& list) {
  if (ceiling.Prefix == FoldedCeiling::kNone) return true;
  const FoldedKey* bound = list.BoundKey();
  return bound != nullptr && FoldedPrefix::Of(bound->view()) <= ceiling.Prefix;
}

// Every slot read into list, each under its dictionary's Lock; indexed the
// slots read through their index. False when a dictionary stayed locked or
// a read in byte order timed out.
bool ReadSlots(const Text& term, const LexSlots& slots, std::uint8_t n, const FoldedCeiling& ceiling,
               LookupState& state, FoldedRoom& room, FoldedList& list, std::uint16_t& indexed) {
  indexed = 0;
  std::int64_t now = Dictionary::FollowClockNs();
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    Dictionary& dict = slots[s];
    const LockHold hold(dict.Lock(), dict.LockWait());
    if (!hold) return false;
    if (hold.Waited()) now = Dictionary::FollowClockNs();
    dict.FollowFile(now);
    if (const std::shared_ptr<const FoldedIndex> index = CurrentIndex(slots, s, dict)) {
      state.Generations[s] = dict.Generation();
      ReadIndexed(*index, term, s, dict, room.Readers[s], ceiling, room, list);
      indexed = static_cast<std::uint16_t>(indexed | (1u << s));
    } else {
      room.Resumes[s] = {};  // no place of this term to go on from
      if (!ReadInByteOrder(term, s, dict, n, now, state, list)) return false;
    }
  }
  return true;
}

// Whether a listed entry's headword is term's bytes.
bool ListsTerm(const ResultList& list, const Text& term) {
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    if (list.Entries[i].Word == term) return true;
  }
  return false;
}

// Whether the term's list must be the one listed: no entry of any slot has
// a folded form from the last term's up to this one's, or those of this
// one's form are listed whole already in the order the term puts them.
bool SameListAsBefore(const Text& term, const LookupState& state, const FoldedRoom& room, std::uint16_t indexed,
                      std::uint16_t allSlots) {
  // As the set opens nothing is shown, and the emptied field shows nothing.
  if (!room.Valid) return !state.Stale && term.empty() && state.PreviousTerm.empty() && state.List.Count == 0;
  // A slot read in byte order lists what follows the term's own bytes,
  // which another term's list need not hold.
  if (state.Stale || room.Indexed != indexed || indexed != allSlots) return false;
  if (std::is_gt(FoldedCompare(room.PreviousTerm, room.Term))) return false;
  const std::strong_ordering toFirst = FoldedCompare(room.Term, room.First);
  if (std::is_lt(toFirst)) return true;
  // The list begins with the entries of the term's folded form, in their
  // bytes' order, none put first for the last term. Those that are the
  // term's bytes stand first already when the first one is; when none is
  // listed, there is none when the list holds all of that form.
  if (std::is_gt(toFirst) || room.ListedExact) return false;
  if (state.List.Entries[1].Word == term) return true;
  return !ListsTerm(state.List, term) && std::is_lt(FoldedCompare(room.Term, room.Last));
}

}  // namespace

LookupRun FoldedMergedLookup(const Text& term, const LexSlots& slots, std::uint8_t dispItems, LookupState& state,
                             FoldedRoom& room) {
  Fold(term.view(), room.Term);
  ReadyIndexes ready;
  const std::uint16_t indexedBefore = IndexedSlots(slots, room, ready);
  const auto allSlots = static_cast<std::uint16_t>(((1u << slots.Count) - 1u) << 1);
  if (SameListAsBefore(term, state, room, indexedBefore, allSlots)) return LookupRun::Skipped;
  const std::uint8_t n = std::min(dispItems, kMaxListItems);
  FoldedList list(room, n);
  std::uint16_t indexed = 0;
  if (n != 0) {
    // Put back when the look-up is abandoned: the published list goes with them.
    const std::array<std::uint32_t, kMaxLexCount + 1> generationsBefore = state.Generations;
    const FoldedCeiling ceiling = CeilingFor(ready, slots, n, room);
    bool read = ReadSlots(term, slots, n, ceiling, state, room, list, indexed);
    if (read && !CeilingHeld(ceiling, list)) {
      list.Clear();
      read = ReadSlots(term, slots, n, FoldedCeiling{}, state, room, list, indexed);
    }
    if (!read) {
      state.Generations = generationsBefore;
      room.Valid = false;  // the pool holds what was read meanwhile
      return LookupRun::Abandoned;
    }
  } else {
    room.Resumes.fill({});  // nothing was placed for this term
  }
  list.WriteTo(state.List);
  state.PreviousTerm = term;
  state.Stale = false;
  room.PreviousTerm = room.Term;
  list.NoteEnds(room);
  room.Indexed = indexed;
  room.Valid = true;
  return LookupRun::CarriedOut;
}

}  // namespace quildo::search
