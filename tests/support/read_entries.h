#pragma once

// Reads entries back through a dictionary's own look-up and iteration, for
// the edit tests and the edit fuzzer alike. Header-only, so that the fuzz
// build, which has no test library, can use it.

#include <cstddef>
#include <string>
#include <vector>

#include "dict/dictionary.h"

namespace quildo::test {

// Lookup of key, then up to limit entries by Next, examples fetched; each
// as Entry{word, translation, example} (an empty example: none).
template <class Entry>
std::vector<Entry> ReadEntries(Dictionary& dict, const std::string& key, std::size_t limit) {
  EntryCursor saved;
  Dictionary::InitCursor(saved);
  dict.Lookup(Text(key), saved);
  std::vector<Entry> out;
  ResultEntry e;
  bool found = true;
  while (out.size() < limit) {
    dict.Next(e, found);
    if (!found) break;
    if (e.ExtType != 0) dict.FetchExample(e);
    else e.Example.Clear();
    out.push_back(Entry{e.Word.str(), e.Translation.str(), e.Example.str()});
  }
  return out;
}

}  // namespace quildo::test
