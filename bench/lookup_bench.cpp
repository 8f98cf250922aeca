// Searches as the search workers run them, over a set of large dictionaries
// opened through the dictionary set: typing word after word in incremental
// mode, a look-up with no cursor to resume from, and the translation search.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "allocation_counter.h"
#include "app/dictionary_set.h"
#include "app/settings.h"
#include "built_file.h"
#include "dict/builder.h"
#include "os/cp932.h"
#include "search/folded_cache.h"
#include "search/folded_index.h"
#include "search/lookup_job.h"
#include "search/translation_job.h"

namespace {

using namespace quildo;

constexpr std::size_t kEntriesPerDictionary = 50000;
constexpr std::uint8_t kDictionaries = 8;
constexpr std::uint8_t kDispItems = app::kDefaultDispItems;
// Words typed in one pass of the incremental benchmark, and looked up in
// turn by the cold one.
constexpr std::size_t kTypedWords = 300;
// Prime to the number of headwords, so that stepping by it picks words
// spread over the whole alphabet.
constexpr std::size_t kWordStep = 1297;

constexpr std::array<std::string_view, 8> kMeanings = {"銀行",   "りんご", "土手", "目録",
                                                       "子ネコ", "ウシ",   "走る", "美しい"};
// Found in few translations, and in one of every eight.
constexpr std::string_view kRareTerm = "12345";
constexpr std::string_view kFrequentMeaning = "銀行";

constexpr std::size_t kHeadwords = kEntriesPerDictionary * kDictionaries;

// A distinct headword for n < 26^4: four letters that count n in base 26,
// and a tail that varies how much neighbours share.
std::string Headword(std::size_t n) {
  std::string word;
  for (std::size_t rest = n, digit = 0; digit < 4; ++digit, rest /= 26) {
    word.insert(word.begin(), static_cast<char>('a' + rest % 26));
  }
  return word + std::string(n % 3 + (n % 7 == 0 ? 3 : 1), "etaoin"[n % 6]);
}

std::string Cp932(std::string_view utf8) { return os::Cp932FromUtf8(utf8).value_or(std::string()); }

Text Translation(std::size_t n) { return Text(Cp932(kMeanings[n % kMeanings.size()]) + " " + std::to_string(n)); }

// Dictionary d (0..7) holds the headwords of every n with n % 8 == d, so
// that the dictionaries interleave and each takes part in every merge.
std::vector<BuildEntry> EntriesOf(std::size_t d) {
  std::vector<BuildEntry> entries;
  for (std::size_t i = 0; i < kEntriesPerDictionary; ++i) {
    const std::size_t n = i * kDictionaries + d;
    entries.push_back({Text(Headword(n)), Translation(n), Text()});
  }
  return entries;
}

// The eight dictionary files of one block size, built once in a folder
// under TMPDIR (or /tmp) and removed when the program ends.
class DictionaryFiles {
 public:
  explicit DictionaryFiles(std::size_t blockSize) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/quildo-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    // The folded indexes are kept beside the files, never in the user's
    // own cache folder.
    ::setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
    ok_ = true;
    for (std::size_t d = 0; d < kDictionaries; ++d) {
      paths_.push_back(dir_ + "/lex" + std::to_string(d + 1) + ".dic");
      BuildOptions options;
      options.BlockSize = blockSize;
      ok_ = ok_ && bench::WriteBuiltFile(paths_.back(), BuildDictionary(EntriesOf(d), options));
    }
  }
  ~DictionaryFiles() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  const std::string& path(std::size_t d) const { return paths_[d]; }

 private:
  std::string dir_;
  std::vector<std::string> paths_;
  bool ok_ = false;
};

// The block size of the dictionaries unless a benchmark says otherwise, and
// the one that full-size dictionaries are imported with.
constexpr std::size_t kBlockSize = 1024;
constexpr std::size_t kLargeBlockSize = 8192;

const DictionaryFiles& Files(std::size_t blockSize = kBlockSize) {
  if (blockSize == kLargeBlockSize) {
    static const DictionaryFiles large(kLargeBlockSize);
    return large;
  }
  static const DictionaryFiles files(kBlockSize);
  return files;
}

// Opens the first count files as the program would from its command line.
bool OpenSet(app::DictionarySet& set, std::int64_t count, std::size_t blockSize = kBlockSize) {
  if (!Files(blockSize).ok()) return false;
  app::Settings settings;
  for (std::int64_t d = 0; d < count; ++d) {
    settings.LexFile(static_cast<app::LexIndex>(d + 1)) = Text(Files(blockSize).path(static_cast<std::size_t>(d)));
  }
  settings.LexCount = static_cast<std::int32_t>(count);
  set.Open(settings);
  return set.LexCount() == count && set.Unusable().empty();
}

// Heap allocations per iteration since before, as the counter "allocs".
void CountAllocations(benchmark::State& state, std::uint64_t before) {
  const auto made = static_cast<double>(bench::AllocationCount() - before);
  state.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

std::vector<Text> TypedWords() {
  std::vector<Text> words;
  for (std::size_t k = 0; k < kTypedWords; ++k) words.emplace_back(Headword(k * kWordStep % kHeadwords));
  return words;
}

// Every prefix of every typed word, one per keystroke, word after word.
std::vector<Text> Keystrokes() {
  std::vector<Text> keystrokes;
  for (const Text& word : TypedWords()) {
    for (std::size_t length = 1; length <= word.size(); ++length) keystrokes.emplace_back(word.data(), length);
  }
  return keystrokes;
}

// One iteration is one keystroke, the keystrokes typed in turn and again
// from the first: the look-up the worker runs for the field's text,
// resuming from the cursors the keystroke before left.
void TypeOver(benchmark::State& state, app::DictionarySet& set, bool folded, const std::vector<Text>& keystrokes) {
  if (folded) set.BuildFoldedIndexes(app::FoldedBuild::Now);
  search::LookupJob job(set.Lexicons());
  job.SetFolding(folded);
  std::size_t next = 0;
  std::int64_t carriedOut = 0;
  // The steady state: the job's publications exist once the first few
  // look-ups have been published.
  for (std::size_t k = 0; k < search::LookupJob::kKeptPublications * 4; ++k) (void)job.Run(keystrokes[k], kDispItems);
  job.Reset();
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    const search::LookupOutcome outcome = job.Run(keystrokes[next], kDispItems);
    if (outcome.Run == search::LookupRun::Abandoned) {
      state.SkipWithError("a dictionary stayed locked");
      return;
    }
    carriedOut += outcome.Run == search::LookupRun::CarriedOut;
    benchmark::DoNotOptimize(outcome.Posted);
    if (++next == keystrokes.size()) next = 0;
  }
  CountAllocations(state, allocationsBefore);
  // The share of keystrokes whose look-up could not be skipped.
  state.counters["carried_out"] =
      benchmark::Counter(static_cast<double>(carriedOut), benchmark::Counter::kAvgIterations);
}

// Over 1 or 8 dictionaries of 50,000 entries.
void IncrementalTypingOf(benchmark::State& state, bool folded) {
  app::DictionarySet set;
  if (!OpenSet(set, state.range(0))) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  TypeOver(state, set, folded, Keystrokes());
}
void IncrementalTyping(benchmark::State& state) { IncrementalTypingOf(state, false); }
BENCHMARK(IncrementalTyping)->ArgName("dictionaries")->Arg(1)->Arg(kDictionaries)->Unit(benchmark::kMicrosecond);

// The same in folded order, every folded index ready.
void FoldedIncrementalTyping(benchmark::State& state) { IncrementalTypingOf(state, true); }
BENCHMARK(FoldedIncrementalTyping)->ArgName("dictionaries")->Arg(kDictionaries)->Unit(benchmark::kMicrosecond);

// One iteration is one look-up of a whole word with every cursor fresh, as
// the first look-up after the set opens.
void ColdLookupOf(benchmark::State& state, std::size_t blockSize) {
  app::DictionarySet set;
  if (!OpenSet(set, state.range(0), blockSize)) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  search::LookupJob job(set.Lexicons());
  const std::vector<Text> words = TypedWords();
  std::size_t next = 0;
  for (std::size_t k = 0; k < search::LookupJob::kKeptPublications; ++k) (void)job.Run(words[k], kDispItems);
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    job.Reset();
    const search::LookupOutcome outcome = job.Run(words[next], kDispItems);
    if (outcome.Run != search::LookupRun::CarriedOut || outcome.Posted == nullptr) {
      state.SkipWithError("a look-up of a whole word was not carried out");
      return;
    }
    benchmark::DoNotOptimize(outcome.Posted);
    if (++next == words.size()) next = 0;
  }
  CountAllocations(state, allocationsBefore);
}

void ColdLookup(benchmark::State& state) { ColdLookupOf(state, kBlockSize); }
BENCHMARK(ColdLookup)->ArgName("dictionaries")->Arg(kDictionaries)->Unit(benchmark::kMicrosecond);

// The same over dictionaries of 8192-byte blocks, as full-size ones are
// imported: eight times the bytes per block read and walked.
void ColdLookupLargeBlocks(benchmark::State& state) { ColdLookupOf(state, kLargeBlockSize); }
BENCHMARK(ColdLookupLargeBlocks)->ArgName("dictionaries")->Arg(kDictionaries)->Unit(benchmark::kMicrosecond);

// One iteration is a whole translation search over all dictionaries,
// without the pause before each block that the worker makes.
void TranslationSearch(benchmark::State& state) {
  app::DictionarySet set;
  if (!OpenSet(set, kDictionaries)) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  const bool frequent = state.range(0) != 0;
  const Text term(frequent ? Cp932(kFrequentMeaning) : std::string(kRareTerm));
  std::string text;
  std::size_t notShown = 0;
  const std::uint64_t allocationsBefore = bench::AllocationCount();
  for (auto _ : state) {
    search::TranslationOutcome outcome = search::RunTranslationSearch(term, set.Lexicons(), ScanPause::None);
    if (!outcome.AllScanned || outcome.TranslationText.empty()) {
      state.SkipWithError("the search missed the entries it should find");
      return;
    }
    text = std::move(outcome.TranslationText);
    notShown = outcome.NotShown;
    benchmark::DoNotOptimize(text.data());
  }
  CountAllocations(state, allocationsBefore);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kHeadwords));  // entries scanned
  std::size_t blocks = 0;
  std::int64_t blockBytes = 0;
  for (std::uint8_t s = 1; s <= set.LexCount(); ++s) {
    blocks += set.Slot(s).IndexCount();
    blockBytes += static_cast<std::int64_t>(set.Slot(s).IndexCount()) * set.Slot(s).BlockSize();
  }
  state.SetBytesProcessed(state.iterations() * blockBytes);  // the blocks' bytes scanned
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["text_lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["not_shown"] = static_cast<double>(notShown);
}
BENCHMARK(TranslationSearch)->ArgName("frequent")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Full-size dictionaries: 190,000 entries each in 8192-byte blocks, as
// GCIDE is imported, seven headwords in eight beginning with a capital as
// most of GCIDE's do, so that byte order puts "Bank" far from "bank".
constexpr std::size_t kFullEntries = 190000;
constexpr std::size_t kFullHeadwords = kFullEntries * kDictionaries;

// Five letters that count n in base 26, a tail as Headword's, and a
// capital in front unless n is a multiple of 8.
std::string FullHeadword(std::size_t n) {
  std::string word;
  for (std::size_t rest = n, digit = 0; digit < 5; ++digit, rest /= 26) {
    word.insert(word.begin(), static_cast<char>('a' + rest % 26));
  }
  word += std::string(n % 3 + 1, "etaoin"[n % 6]);
  if (n % 8 != 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// The eight full-size files, built once under TMPDIR, their folded indexes
// kept in a cache folder beside them (XDG_CACHE_HOME is set to it, so that
// the benchmark never writes the user's own).
class FullFiles {
 public:
  FullFiles() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/quildo-bench-full-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    ::setenv("XDG_CACHE_HOME", (dir_ + "/cache").c_str(), 1);
    ok_ = true;
    for (std::size_t d = 0; d < kDictionaries && ok_; ++d) {
      std::vector<BuildEntry> entries;
      for (std::size_t i = 0; i < kFullEntries; ++i) {
        const std::size_t n = i * kDictionaries + d;
        entries.push_back({Text(FullHeadword(n)), Translation(n), Text()});
      }
      BuildOptions options;
      options.BlockSize = kLargeBlockSize;
      const BuildResult built = BuildDictionary(entries, options);
      paths_.push_back(dir_ + "/full" + std::to_string(d + 1) + ".dic");
      std::FILE* file = std::fopen(paths_.back().c_str(), "wb");
      ok_ = file != nullptr && built.Ok() &&
            std::fwrite(built.Bytes.data(), 1, built.Bytes.size(), file) == built.Bytes.size();
      if (file != nullptr) ok_ = std::fclose(file) == 0 && ok_;
    }
    // A stamp taken right after a change is not trusted to tell the next
    // one, and no index is kept for it: the files settle first.
    ::usleep(50000);
  }
  ~FullFiles() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  bool ok() const { return ok_; }
  const std::string& path(std::size_t d) const { return paths_[d]; }
  std::string cache() const { return dir_ + "/cache/quildo"; }

 private:
  std::string dir_;
  std::vector<std::string> paths_;
  bool ok_ = false;
};

const FullFiles& Full() {
  static const FullFiles files;
  return files;
}

bool OpenFullSet(app::DictionarySet& set) {
  if (!Full().ok()) return false;
  app::Settings settings;
  for (std::uint8_t d = 0; d < kDictionaries; ++d)
    settings.LexFile(static_cast<app::LexIndex>(d + 1)) = Text(Full().path(d));
  settings.LexCount = kDictionaries;
  set.Open(settings);
  return set.LexCount() == kDictionaries && set.Unusable().empty();
}

// Every prefix of 300 headwords of the full set, typed in small letters as
// users type them.
std::vector<Text> FullKeystrokes() {
  std::vector<Text> keystrokes;
  for (std::size_t k = 0; k < kTypedWords; ++k) {
    std::string word = FullHeadword(k * kWordStep % kFullHeadwords);
    word[0] = static_cast<char>(word[0] | 0x20);
    for (std::size_t length = 1; length <= word.size(); ++length)
      keystrokes.emplace_back(std::string_view(word).substr(0, length));
  }
  return keystrokes;
}

// IncrementalTyping over the eight full-size dictionaries, in byte order
// (folded:0) and in folded order with every index ready (folded:1).
void FullSizeTyping(benchmark::State& state) {
  app::DictionarySet set;
  if (!OpenFullSet(set)) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  TypeOver(state, set, state.range(0) != 0, FullKeystrokes());
}
BENCHMARK(FullSizeTyping)->ArgName("folded")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The folded indexes of the eight full-size dictionaries built from their
// files, on one core.
void FoldedIndexBuild(benchmark::State& state) {
  app::DictionarySet set;
  if (!OpenFullSet(set)) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  std::size_t entries = 0;
  for (auto _ : state) {
    entries = 0;
    for (std::uint8_t s = 1; s <= kDictionaries; ++s) {
      const std::shared_ptr<const search::FoldedIndex> index = search::BuildFoldedIndex(set.Slot(s));
      if (!index) {
        state.SkipWithError("an index could not be built");
        return;
      }
      entries += index->Entries().size();
    }
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(FoldedIndexBuild)->Unit(benchmark::kMillisecond);

// The eight full-size dictionaries opened and their folded indexes
// written to the cache, as a first start leaves them.
bool OpenWithCachedIndexes(app::DictionarySet& set) {
  if (!OpenFullSet(set)) return false;
  for (std::uint8_t s = 1; s <= kDictionaries; ++s) {
    if (const auto index = search::BuildFoldedIndex(set.Slot(s)))
      search::WriteFoldedCache(Full().cache(), set.Slot(s), *index);
  }
  return true;
}

// A second start: the eight full-size dictionaries opened (open:1), and
// their folded indexes read from the cache (open:0), which the first pass
// writes.
void FoldedCacheRead(benchmark::State& state) {
  app::DictionarySet set;
  if (!OpenWithCachedIndexes(set)) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  const bool open = state.range(0) != 0;
  for (auto _ : state) {
    if (open) {
      app::DictionarySet opened;
      if (!OpenFullSet(opened)) state.SkipWithError("the dictionaries could not be opened");
      continue;
    }
    for (std::uint8_t s = 1; s <= kDictionaries; ++s) {
      if (!search::ReadFoldedCache(Full().cache(), set.Slot(s))) {
        state.SkipWithError("an index was not read from the cache");
        return;
      }
    }
  }
}
BENCHMARK(FoldedCacheRead)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same eight indexes read from the cache and read through for their
// checksums, as the builder's thread does once they are in use.
void FoldedCacheVerified(benchmark::State& state) {
  app::DictionarySet set;
  if (!OpenWithCachedIndexes(set)) {
    state.SkipWithError("the dictionaries could not be made");
    return;
  }
  for (auto _ : state) {
    for (std::uint8_t s = 1; s <= kDictionaries; ++s) {
      const std::shared_ptr<const search::FoldedIndex> index = search::ReadFoldedCache(Full().cache(), set.Slot(s));
      if (!index || index->Store() == nullptr || !index->Store()->Verify()) {
        state.SkipWithError("an index was not read from the cache whole");
        return;
      }
    }
  }
}
BENCHMARK(FoldedCacheVerified)->Unit(benchmark::kMillisecond);

}  // namespace
