// One edit of a large editable dictionary as the edit commands run it: the
// addition or deletion, then the header and index write-back, with every
// flush to the disk.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "built_file.h"
#include "dict/builder.h"
#include "dict/editable_dictionary.h"
#include "index_check_loop.h"

namespace {

using namespace quildo;

constexpr std::size_t kEntries = 100000;

std::string Headword(std::size_t n) {
  std::string word;
  for (std::size_t rest = n, digit = 0; digit < 4; ++digit, rest /= 26) {
    word.insert(word.begin(), static_cast<char>('a' + rest % 26));
  }
  return word + "e";
}

// A file of kEntries entries in the folder of TMPDIR (or /tmp), removed at
// the end.
class LargeDictionary {
 public:
  LargeDictionary() {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr ? dir : "/tmp") + "/quildo-bench-" + std::to_string(getpid()) + ".dic";
    std::vector<BuildEntry> entries;
    for (std::size_t i = 0; i < kEntries; ++i) {
      entries.push_back({Text(Headword(i)), Text("translation " + std::to_string(i)), Text()});
    }
    BuildOptions options;
    options.MinIndexSize = 0xFFFF;
    const BuildResult built = BuildDictionary(entries, options);
    ok_ = bench::WriteBuiltFile(path_, built);
  }
  ~LargeDictionary() { std::remove(path_.c_str()); }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool ok_ = false;
};

// Adds a word inside the dictionary and deletes it again: two edits, each
// with its write-back of header and index and its journal.
void AddAndDelete(benchmark::State& state) {
  const LargeDictionary file;
  EditableDictionary dict;
  dict.Init(Text(file.path()));
  if (!file.ok() || !dict.Editable()) {
    state.SkipWithError("the dictionary could not be made");
    return;
  }
  std::size_t n = 0;
  for (auto _ : state) {
    const Text word(Headword(n++ * 7919 % kEntries) + "x");
    if (!dict.ApplyEdit({EditKind::Add, word, Text("added"), Text()}).Changed() ||
        !dict.ApplyEdit({EditKind::Delete, word, Text(), Text()}).Changed()) {
      state.SkipWithError("an edit failed");
      return;
    }
  }
  state.counters["blocks"] = dict.IndexCount();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2));
}
BENCHMARK(AddAndDelete)->Unit(benchmark::kMillisecond);

// The checks of the index that every edit and the window's start run first:
// one fstat and one walk of the index in memory.
void IndexChecks(benchmark::State& state) {
  const LargeDictionary file;
  bench::TimeIndexCheck(state, file.ok(), file.path(), "blocks");
}
BENCHMARK(IndexChecks)->Unit(benchmark::kMicrosecond);

}  // namespace
