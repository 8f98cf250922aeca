#include "search/merged_lookup.h"

#include <algorithm>

#include "dict/entry_reader.h"
#include "dict/lock_hold.h"
#include "search/lookup_job.h"

namespace quildo::search {

namespace {

// The list as it is merged, in the state's room: the entry the next Next
// reads into is a free place of the pool, and listing it writes its place
// into the order.
class MergedList {
 public:
  MergedList(MergeRoom& room, std::uint8_t capacity) : pool_(room.Pool), order_(room.Order), capacity_(capacity) {}

  // The entry the next Next of slot reads into.
  ResultEntry& Reading(std::uint8_t slot) {
    ResultEntry& e = pool_[reading_];
    e.Slot = slot;
    return e;
  }
  bool Full() const { return count_ == capacity_; }
  // What an entry must sort below to be listed: the last listed headword of
  // a full list, else HighestWord.
  const Text& Bound() const { return Full() ? At(capacity_).Word : HighestWord(); }

  // The entry read goes behind the last (the list is not full).
  void Append() {
    order_[++count_] = reading_;
    reading_ = count_;
  }

  // The entry read goes directly behind the last listed entry whose
  // headword is not above its own; a full list lets its last entry go. In a
  // list in ascending order (every sound dictionary's) that place is found
  // by halving.
  void Insert(bool ascending) {
    const Text& word = pool_[reading_].Word;
    std::uint8_t p = count_;
    if (ascending) {
      std::uint8_t lo = 0;  // At(1..lo) are not above word, At(hi + 1..count) are
      std::uint8_t hi = count_;
      while (lo < hi) {
        const auto mid = static_cast<std::uint8_t>((lo + hi + 1) / 2);
        if (word < At(mid).Word)
          hi = static_cast<std::uint8_t>(mid - 1);
        else
          lo = mid;
      }
      p = lo;
    } else {
      while (p > 0 && At(p).Word > word) --p;
    }
    ++p;
    for (std::uint8_t i = count_; i >= p; --i) order_[i + 1] = order_[i];
    order_[p] = reading_;
    if (Full()) {
      reading_ = order_[count_ + 1];  // the one let go
    } else {
      ++count_;
      reading_ = count_;
    }
  }

  bool Ascending() const {
    for (std::uint8_t i = 2; i <= count_; ++i) {
      if (At(i).Word < At(i - 1).Word) return false;
    }
    return true;
  }

  // The list as a ResultList, copying only the bytes in use.
  void WriteTo(ResultList& list) const {
    list.Count = count_;
    for (std::uint8_t i = 1; i <= count_; ++i) {
      ResultEntry& to = list.Entries[i];
      CopyUsed(At(i), to);
      to.Example.Clear();
      to.LineEnd = 0;
    }
    for (std::size_t i = count_ + 1u; i < list.Entries.size(); ++i) ClearEntry(list.Entries[i]);
    if (!Full()) list.Entries[capacity_].Word = HighestWord();
  }

 private:
  const ResultEntry& At(std::uint8_t place) const { return pool_[order_[place]]; }

  std::array<ResultEntry, kMaxDispItems + 1>& pool_;
  std::array<std::uint8_t, kMaxDispItems + 2>& order_;
  std::uint8_t capacity_;
  std::uint8_t count_ = 0;
  std::uint8_t reading_ = 0;  // the pool's places 0..count_ - 1 are listed until it is full
};

// Puts back the resume points of the slots up to slot as they were before
// this look-up. Each reader keeps its block with its cursor: they belong
// together, whatever the look-up left.
void PutBackMarks(LookupState& state, std::uint8_t slot) {
  for (std::uint8_t s = 1; s <= slot; ++s) {
    CopyUsed(state.Room.MarksBefore[s], state.Cursors[s].Mark);
    state.Generations[s] = state.Room.GenerationsBefore[s];
  }
}

}  // namespace

void LookupState::Reset() {
  ClearList(List);
  for (BlockCursor& reader : Cursors) Dictionary::ForgetResumePoint(reader);
  Generations.fill(0);
  PreviousTerm.Clear();
  Stale = false;
}

LookupRun MergedLookup(const Text& term, const LexSlots& slots, std::uint8_t dispItems, LookupState& state) {
  // Entry 1 is the smallest headword not below PreviousTerm in all
  // dictionaries; a term between the two would find the same list.
  if (!state.Stale && state.PreviousTerm <= term && term <= state.List.Entries[1].Word) return LookupRun::Skipped;
  const std::uint8_t n = std::min(dispItems, kMaxDispItems);
  MergedList list(state.Room, n);
  bool ascending = true;  // as the main dictionary's entries came
  // With no entry to list, no dictionary is read.
  if (n != 0) {
    // One reading of the clock serves the file checks of the look-up, read
    // again after whatever may have taken long: a wait for a lock here, a
    // look at the file in FollowFile.
    std::int64_t now = Dictionary::FollowClockNs();
    for (std::uint8_t s = 1; s <= slots.Count; ++s) {
      Dictionary& dict = slots[s];
      BlockCursor& reader = state.Cursors[s];
      CopyUsed(reader.Mark, state.Room.MarksBefore[s]);
      state.Room.GenerationsBefore[s] = state.Generations[s];
      // Each slot is read under one hold, so that no edit on another
      // thread comes between its blocks: the list shows every dictionary as
      // it was at one moment, as the window's edits and refinds expect.
      // Readers of other threads still walk their own blocks meanwhile.
      const LockHold hold(dict.Lock(), dict.LockWait());
      if (!hold || !dict.FollowAndLookup(term, reader, now)) {
        PutBackMarks(state, s);
        return LookupRun::Abandoned;
      }
      state.Generations[s] = reader.Generation;
      bool found = dict.Next(reader, list.Reading(s));
      if (s == 1) {
        // The main dictionary's entries are taken in its own order.
        for (; !list.Full() && found; found = dict.Next(reader, list.Reading(s))) list.Append();
      } else {
        if (s == 2) ascending = list.Ascending();
        for (; found && list.Reading(s).Word < list.Bound(); found = dict.Next(reader, list.Reading(s))) {
          list.Insert(ascending);
        }
      }
      if (reader.TimedOut) {
        PutBackMarks(state, s);
        return LookupRun::Abandoned;
      }
    }
  }
  list.WriteTo(state.List);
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
  return dict.FetchExample(entry);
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
