#pragma once

#include "dict/dictionary.h"
#include "dict/lock_hold.h"

namespace quildo {

// Reads a dictionary's entries in look-up order from a key on: the look-up
// of the key, then one entry at a time. It works on the dictionary's
// working cursor, so it holds the dictionary's Lock for its whole life (a
// caller that holds the lock already takes it again). Its calls read under
// hold_, which the thread-safety analysis cannot follow through a member.
class EntryReader {
 public:
  // A cold look-up of key: no saved cursor to resume from.
  EntryReader(Dictionary& dict, const Text& key) QUILDO_NO_THREAD_SAFETY_ANALYSIS
      : dict_(dict), hold_(dict.Lock(), dict.LockWait()) {
    if (!hold_) return;
    EntryCursor cold;
    Dictionary::InitCursor(cold);
    dict_.Lookup(key, cold);
  }
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // False when the lock was not had within the dictionary's wait; such a
  // reader reads nothing.
  explicit operator bool() const { return static_cast<bool>(hold_); }

  // The next entry (its example is not fetched); false after the last.
  bool Next(ResultEntry& entry) QUILDO_NO_THREAD_SAFETY_ANALYSIS {
    if (!hold_) return false;
    bool found = false;
    dict_.Next(entry, found);
    return found;
  }

  // The example of an entry this reader gave, or empty.
  void FetchExample(ResultEntry& entry) QUILDO_NO_THREAD_SAFETY_ANALYSIS {
    if (entry.ExtType != 0 && hold_) dict_.FetchExample(entry);
    else entry.Example.Clear();
  }

 private:
  Dictionary& dict_;
  LockHold hold_;
};

}  // namespace quildo
