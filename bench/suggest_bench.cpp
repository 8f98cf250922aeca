// "Did you mean" over eight full-size dictionaries: building the store of
// their distinct folded headwords, and answering a miss from it.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "built_file.h"
#include "dict/builder.h"
#include "dict/dictionary.h"
#include "search/suggestions.h"

namespace {

using namespace quildo;

constexpr std::uint8_t kDictionaries = 8;
// 1.5 million entries in all, as eight full-size dictionaries hold.
constexpr std::size_t kEntriesPerDictionary = 190000;
constexpr std::size_t kBlockSize = 8192;
constexpr std::size_t kMisses = 200;

// Headwords of 2 to 16 letters, most of 6 to 10 as in a real word list,
// from a fixed seed; about one in eight is in two dictionaries, in another
// case, as the same word is in a general and a special dictionary.
std::vector<std::string> Headwords(std::uint8_t d) {
  std::mt19937 random(1234u + d);
  std::normal_distribution<double> length(8.0, 2.5);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < kEntriesPerDictionary; ++i) {
    const auto size = static_cast<std::size_t>(std::clamp(length(random), 2.0, 16.0));
    std::string word;
    for (std::size_t k = 0; k < size; ++k) word += static_cast<char>('a' + random() % 26);
    if (i % 8 == 0 && d > 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    words.push_back(std::move(word));
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  return words;
}

class FullSizeSet {
 public:
  FullSizeSet() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/quildo-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    for (std::uint8_t d = 0; d < kDictionaries; ++d) {
      std::vector<BuildEntry> entries;
      const std::vector<std::string> words = Headwords(d);
      for (const std::string& word : words) entries.push_back({Text(word), Text("meaning of " + word), Text()});
      if (d == 0) misses_ = Misses(words);
      BuildOptions options;
      options.BlockSize = kBlockSize;
      const std::string path = dir_ + "/lex" + std::to_string(d + 1) + ".dic";
      if (!bench::WriteBuiltFile(path, BuildDictionary(entries, options))) return;
      dicts_.push_back(std::make_unique<Dictionary>());
      dicts_.back()->Init(Text(path));
      slots.Slot[++slots.Count] = dicts_.back().get();
    }
    ok_ = true;
  }
  ~FullSizeSet() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  const std::vector<Text>& misses() const { return misses_; }

  search::LexSlots slots;

 private:
  // Headwords mistyped: two neighbours swapped and a letter doubled.
  static std::vector<Text> Misses(const std::vector<std::string>& words) {
    std::vector<Text> misses;
    for (std::size_t i = 0; i < words.size() && misses.size() < kMisses; i += words.size() / kMisses - 1) {
      std::string word = words[i];
      if (word.size() < 4) word += "ing";
      std::swap(word[1], word[2]);
      word.insert(word.begin() + 3, word[3]);
      misses.emplace_back(word);
    }
    return misses;
  }

  std::string dir_;
  std::vector<std::unique_ptr<Dictionary>> dicts_;
  std::vector<Text> misses_;
  bool ok_ = false;
};

FullSizeSet& Set() {
  static FullSizeSet set;
  return set;
}

std::size_t EntryCount() {
  std::size_t entries = 0;
  for (std::uint8_t d = 0; d < kDictionaries; ++d) entries += Headwords(d).size();
  return entries;
}

// One iteration reads every entry of the eight files and builds the store,
// as the window does once after it opens them and after each change.
void BuildStore(benchmark::State& state) {
  if (!Set().ok()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  search::SuggestionStore store;
  for (auto _ : state) {
    if (!store.Build(Set().slots)) {
      state.SkipWithError("a dictionary stayed locked");
      return;
    }
  }
  state.counters["entries"] = static_cast<double>(EntryCount());
  state.counters["distinct"] = static_cast<double>(store.WordCount());
  state.counters["store_MB"] = static_cast<double>(store.MemoryBytes()) / 1e6;
}
BENCHMARK(BuildStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// One iteration answers one miss from a built store: a headword with two
// letters swapped and one doubled, so that at least it is found at 2.
void SuggestOnAMiss(benchmark::State& state) {
  if (!Set().ok()) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  search::SuggestionStore store;
  if (!store.Build(Set().slots)) {
    state.SkipWithError("a dictionary stayed locked");
    return;
  }
  const std::vector<Text>& misses = Set().misses();
  std::size_t next = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<search::Suggestion> suggestions = store.Suggest(misses[next], search::kMaxSuggestions);
    found += suggestions.size();
    benchmark::DoNotOptimize(suggestions.data());
    if (++next == misses.size()) next = 0;
  }
  state.counters["suggestions"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SuggestOnAMiss)->Unit(benchmark::kMillisecond);

}  // namespace
