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
  // Empty again, for a pass that starts over.
  void Clear() {
    count_ = 0;
    reading_ = 0;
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

  std::array<ResultEntry, kMaxListItems + 1>& pool_;
  std::array<std::uint8_t, kMaxListItems + 2>& order_;
  std::uint8_t capacity_;
  std::uint8_t count_ = 0;
  std::uint8_t reading_ = 0;  // the pool's places 0..count_ - 1 are listed until it is full
};

// How often a look-up starts over because an edit overtook it between two
// blocks of one slot, before it reads each slot under one hold of its
// lock: edits come from one person, so a second pass mostly finds none,
// and the bound keeps a writer that never pauses from starving the list.
constexpr int kMostOvertakenPasses = 2;

// Puts back the resume points of the slots up to slot as they were before
// this look-up. Each reader keeps its block with its cursor: they belong
// together, whatever the look-up left.
void PutBackMarks(LookupState& state, std::uint8_t slot) {
  for (std::uint8_t s = 1; s <= slot; ++s) {
    CopyUsed(state.Room.MarksBefore[s], state.Cursors[s].Mark);
    state.Generations[s] = state.Room.GenerationsBefore[s];
  }
}

enum class SlotRead : std::uint8_t { Read, Overtaken, Abandoned };

// What one pass over the slots carries from slot to slot.
struct Pass {
  const Text& Term;
  LookupState& State;
  MergedList& List;
  std::int64_t& ClockNs;
  bool Ascending = true;  // as the main dictionary's entries came
};

// Reads slot s into the list through the slot's reader, whose calls take
// the dictionary's lock only for an index search or a block copy, so that
// an edit on another thread may land between two of its blocks. The reader
// then goes on in the dictionary as it is now, which would list the slot as
// it was before the edit up to there and after it from there on, a state
// the dictionary never was in: the epoch of the reader's first block tells
// such a read, and the pass is made again.
SlotRead ReadSlot(Pass& pass, Dictionary& dict, std::uint8_t s) {
  BlockCursor& reader = pass.State.Cursors[s];
  if (!dict.FollowAndLookup(pass.Term, reader, pass.ClockNs)) return SlotRead::Abandoned;
  // A look-up that found blocks leaves the reader at the epoch it read at.
  const std::uint32_t epoch = reader.Epoch;
  pass.State.Generations[s] = reader.Generation;
  MergedList& list = pass.List;
  bool found = dict.Next(reader, list.Reading(s));
  if (s == 1) {
    // The main dictionary's entries are taken in its own order.
    for (; !list.Full() && found; found = dict.Next(reader, list.Reading(s))) list.Append();
  } else {
    if (s == 2) pass.Ascending = list.Ascending();
    for (; found && list.Reading(s).Word < list.Bound(); found = dict.Next(reader, list.Reading(s))) {
      list.Insert(pass.Ascending);
    }
  }
  if (reader.TimedOut) return SlotRead::Abandoned;
  // Without blocks the reader read nothing an edit could have moved.
  const bool overtaken = reader.BlockSize != 0 && dict.BlockEpoch() != epoch;
  return overtaken ? SlotRead::Overtaken : SlotRead::Read;
}

// ReadSlot under one hold of the lock, which no edit can overtake: only
// this thread could move the epoch meanwhile, and its reader goes on from
// the last headword it passed as a reader on its own does.
SlotRead ReadSlotHeld(Pass& pass, Dictionary& dict, std::uint8_t s) {
  const LockHold hold(dict.Lock(), dict.LockWait());
  if (!hold) return SlotRead::Abandoned;
  if (hold.Waited()) pass.ClockNs = Dictionary::FollowClockNs();
  const SlotRead read = ReadSlot(pass, dict, s);
  return read == SlotRead::Overtaken ? SlotRead::Read : read;
}

// One pass over all slots into a fresh list; a pass that does not read
// every slot puts their resume points back as they were.
SlotRead ReadSlots(Pass& pass, const LexSlots& slots, bool holdEach) {
  LookupState& state = pass.State;
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    CopyUsed(state.Cursors[s].Mark, state.Room.MarksBefore[s]);
    state.Room.GenerationsBefore[s] = state.Generations[s];
    const SlotRead read = holdEach ? ReadSlotHeld(pass, slots[s], s) : ReadSlot(pass, slots[s], s);
    if (read != SlotRead::Read) {
      PutBackMarks(state, s);
      return read;
    }
  }
  return SlotRead::Read;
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
  const std::uint8_t n = std::min(dispItems, kMaxListItems);
  MergedList list(state.Room, n);
  // With no entry to list, no dictionary is read.
  for (int passes = 0; n != 0; ++passes) {
    list.Clear();
    // One reading of the clock serves the file checks of the pass, read
    // again after whatever may have taken long: a wait for a lock, a look
    // at the file in FollowFile.
    std::int64_t now = Dictionary::FollowClockNs();
    Pass pass{term, state, list, now};
    const SlotRead read = ReadSlots(pass, slots, passes >= kMostOvertakenPasses);
    if (read == SlotRead::Abandoned) return LookupRun::Abandoned;
    if (read == SlotRead::Read) break;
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
