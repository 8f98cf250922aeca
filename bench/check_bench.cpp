// The checks of the index that every command, the window's start and every
// edit run on each dictionary, over an index as full as the format allows.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "built_file.h"
#include "dict/builder.h"
#include "dict/check.h"
#include "dict/editable_dictionary.h"
#include "index_check_loop.h"

namespace {

using namespace quildo;

// Enough entries to fill 4096 blocks of kBlockSize bytes (36,633 fit); the
// build leaves out those past the last block.
constexpr std::size_t kEntries = 40000;
constexpr std::size_t kBlockSize = 256;
// Additions that split a block each in the edited file.
constexpr std::size_t kSplits = 32;

// Headwords of 5 to 12 letters, sorted as their numbers, so that first
// words of neighbouring blocks share a few leading bytes and differ in
// length, as those of a real dictionary do.
std::string Headword(std::size_t n) {
  std::string word;
  for (std::size_t rest = n, digit = 0; digit < 4; ++digit, rest /= 26) {
    word.insert(word.begin(), static_cast<char>('a' + rest % 26));
  }
  return word + std::string("eiknoprstu").substr(0, 1 + n * 7 % 8);
}

// A dictionary file in the folder of TMPDIR (or /tmp), removed at the end.
// As imported, its block numbers rise along the index; edited, the blocks
// that splits add are numbered after the others, so the numbers do not.
class FullIndexDictionary {
 public:
  explicit FullIndexDictionary(bool edited) {
    const char* dir = std::getenv("TMPDIR");
    path_ = std::string(dir != nullptr ? dir : "/tmp") + "/quildo-check-bench-" + std::to_string(getpid()) + ".dic";
    std::vector<BuildEntry> entries;
    // An edited file leaves room for the blocks the splits add, in the
    // file and in its index area.
    const std::size_t count = edited ? 34000 : kEntries;
    for (std::size_t i = 0; i < count; ++i) {
      entries.push_back({Text(Headword(i)), Text("translation " + std::to_string(i)), Text()});
    }
    BuildOptions options;
    options.BlockSize = kBlockSize;
    options.Overflow = BuildOverflow::LeaveOut;
    if (edited) options.MinIndexSize = kMaxIndexAreaSize;
    const BuildResult built = BuildDictionary(entries, options);
    ok_ = bench::WriteBuiltFile(path_, built);
    if (ok_ && edited) ok_ = Split(count);
  }
  ~FullIndexDictionary() { std::remove(path_.c_str()); }
  FullIndexDictionary(const FullIndexDictionary&) = delete;
  FullIndexDictionary& operator=(const FullIndexDictionary&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  // Adds a long entry to kSplits blocks spread over the file.
  bool Split(std::size_t count) {
    EditableDictionary dict;
    dict.Init(Text(path_));
    if (!dict.Editable()) return false;
    for (std::size_t i = 0; i < kSplits; ++i) {
      const Text word(Headword(count * i / kSplits) + "z");
      if (!dict.ApplyEdit({EditKind::Add, word, Text(std::string(kBlockSize / 2, 'x')), Text()}).Changed()) {
        return false;
      }
    }
    return true;
  }

  std::string path_;
  bool ok_ = false;
};

// CheckIndex alone: one fstat and walks of the index in memory.
void CheckFullIndex(benchmark::State& state) {
  const FullIndexDictionary file(state.range(0) != 0);
  bench::TimeIndexCheck(state, file.ok(), file.path(), "index_entries");
}
BENCHMARK(CheckFullIndex)->ArgName("edited")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a command pays for each dictionary before its first look-up: the
// open (header and index read, index decoded) and the check.
void OpenAndCheckFullIndex(benchmark::State& state) {
  const FullIndexDictionary file(false);
  if (!file.ok()) {
    state.SkipWithError("the dictionary could not be made");
    return;
  }
  std::uint16_t entries = 0;
  for (auto _ : state) {
    Dictionary dict;
    dict.Init(Text(file.path()));
    if (!dict.Status().Ok() || CheckIndex(dict).has_value()) {
      state.SkipWithError("the dictionary failed to open or its checks");
      return;
    }
    entries = dict.IndexCount();
  }
  state.counters["index_entries"] = entries;
}
BENCHMARK(OpenAndCheckFullIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
