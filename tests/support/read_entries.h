#pragma once

// Reads entries back through a dictionary's own look-up and iteration, for
// the edit tests and the edit fuzzer alike. Header-only, so that the fuzz
// build, which has no test library, can use it.

#include <cstddef>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "dict/entry_reader.h"

namespace quildo::test {

// Lookup of key, then up to limit entries by Next, examples fetched; each
// as Entry{word, translation, example} (an empty example: none).
template <class Entry>
std::vector<Entry> ReadEntries(Dictionary& dict, const std::string& key, std::size_t limit) {
  EntryReader reader(dict, Text(key));
  std::vector<Entry> out;
  ResultEntry e;
  while (out.size() < limit && reader.Next(e)) {
    reader.FetchExample(e);
    out.push_back(Entry{e.Word.str(), e.Translation.str(), e.Example.str()});
  }
  return out;
}

}  // namespace quildo::test
