#pragma once

#include "dict/dictionary.h"

namespace quildo {

// Reads a dictionary's entries in look-up order from a key on: the look-up
// of the key, then one entry at a time. It brings its own cursor and block,
// so that readers on many threads read one dictionary at once; the
// dictionary's lock is taken only while the index is searched and a block
// copied, never for the reader's whole life.
class EntryReader {
 public:
  // A cold look-up of key: no look-up before it to resume from.
  EntryReader(Dictionary& dict, const Text& key) : dict_(dict) { dict_.Lookup(key, cursor_); }
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // False once the lock was not had within the dictionary's wait; such a
  // reader reads nothing more.
  explicit operator bool() const { return !cursor_.TimedOut; }

  // The next entry (its example is not fetched); false after the last.
  bool Next(ResultEntry& entry) { return !cursor_.TimedOut && dict_.Next(cursor_, entry); }

  // The example of an entry this reader gave, or empty.
  void FetchExample(ResultEntry& entry) {
    if (entry.ExtType == 0 || !dict_.FetchExample(cursor_, entry)) entry.Example.Clear();
  }

 private:
  Dictionary& dict_;
  BlockCursor cursor_;
};

}  // namespace quildo
