// The import of a large TSV source: reading and converting the lines,
// sorting, packing the blocks and laying out the file, all in memory.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "dict/builder.h"
#include "tools/import/tsv_reader.h"

namespace {

using namespace quildo;

constexpr std::size_t kEntries = 100000;
// Prime to kEntries, so that stepping by it visits every entry once in an
// order far from sorted.
constexpr std::size_t kShuffleStep = 7919;

constexpr std::array<std::string_view, 8> kMeanings = {"銀行",   "りんご", "土手", "目録",
                                                       "子ネコ", "ウシ",   "走る", "美しい"};

// A distinct headword for n: four letters that count n in base 26, and a
// tail that varies how much neighbours share.
std::string Headword(std::size_t n) {
  std::string word;
  for (std::size_t rest = n, digit = 0; digit < 4; ++digit, rest /= 26) {
    word.insert(word.begin(), static_cast<char>('a' + rest % 26));
  }
  return word + std::string(n % 3 + (n % 7 == 0 ? 4 : 1), 'e');
}

std::string Line(std::size_t n) {
  std::string line = Headword(n) + "\t" + std::string(kMeanings[n % kMeanings.size()]) + " " + std::to_string(n);
  if (n % 5 == 0) line += "\tan example of entry " + std::to_string(n);
  return line + "\n";
}

std::string Source() {
  std::string source;
  for (std::size_t i = 0; i < kEntries; ++i) source += Line(i * kShuffleStep % kEntries);
  return source;
}

void ImportTsv(benchmark::State& state) {
  const std::string source = Source();
  BuildOptions options;
  options.Overflow = BuildOverflow::LeaveOut;
  BuildResult built;
  for (auto _ : state) {
    const tsv::TsvContents contents = tsv::ReadTsv(source, tsv::SourceEncoding::Utf8);
    built = BuildDictionary(tsv::BuildEntries(contents.Entries), options);
    benchmark::DoNotOptimize(built.Bytes.data());
    if (!contents.Problems.empty() || !built.Ok() || !built.LeftOut.empty()) {
      state.SkipWithError("the generated source did not import whole");
      return;
    }
  }
  state.counters["entries"] = static_cast<double>(built.EntryCount);
  state.counters["blocks"] = built.BlockCount;
  state.counters["file_bytes"] = static_cast<double>(built.Bytes.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntries));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(ImportTsv)->Unit(benchmark::kMillisecond);

}  // namespace
