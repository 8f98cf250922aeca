#pragma once

// The timed loop of CheckIndex over one dictionary file, which the edit and
// the check benchmarks share.

#include <benchmark/benchmark.h>

#include <string>

#include "dict/check.h"
#include "dict/dictionary.h"

namespace quildo::bench {

// Opens the file at path (made when made is true) and runs CheckIndex on
// it once an iteration; counters[counter] is then its number of index
// entries.
inline void TimeIndexCheck(benchmark::State& state, bool made, const std::string& path, const char* counter) {
  Dictionary dict;
  dict.Init(Text(path));
  if (!made || !dict.Status().Ok()) {
    state.SkipWithError("the dictionary could not be made");
    return;
  }
  for (auto _ : state) {
    if (CheckIndex(dict).has_value()) {
      state.SkipWithError("the index failed its checks");
      return;
    }
  }
  state.counters[counter] = dict.IndexCount();
}

}  // namespace quildo::bench
