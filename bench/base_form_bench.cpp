// A miss that goes through the base forms: "running" listed as run, a
// Japanese ending undone, romaji found through a reading, over eight
// dictionaries of 50,000 entries; and the first such miss of a process,
// which reads the English data.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "built_file.h"
#include "dict/builder.h"
#include "dict/dictionary.h"
#include "os/cp932.h"
#include "search/base_forms.h"

namespace {

using namespace quildo;

constexpr std::size_t kEntriesPerDictionary = 50000;
constexpr std::size_t kDictionaries = 8;

std::string Cp932(std::string_view utf8) { return os::Cp932FromUtf8(utf8).value_or(std::string()); }

// Headwords of five letters counting n, and the base forms the benchmarks
// find, all in byte order; the readings sit in the last dictionary, so a
// reading scan passes over the others first.
std::vector<BuildEntry> EntriesOf(std::size_t d) {
  std::vector<BuildEntry> entries;
  for (std::size_t i = 0; i < kEntriesPerDictionary; ++i) {
    std::string word;
    for (std::size_t rest = i * kDictionaries + d, digit = 0; digit < 5; ++digit, rest /= 26) {
      word.insert(word.begin(), static_cast<char>('a' + rest % 26));
    }
    entries.push_back({Text(word), Text(Cp932("銀行 ") + std::to_string(i)), Text()});
  }
  if (d == kDictionaries - 1) {
    entries.push_back({Text("run"), Text("to move fast"), Text()});
    entries.push_back({Text(Cp932("食べる")), Text(Cp932("たべる to eat")), Text()});
  }
  std::sort(entries.begin(), entries.end(), [](const BuildEntry& a, const BuildEntry& b) { return a.Word < b.Word; });
  return entries;
}

class Slots {
 public:
  Slots() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/quildo-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    for (std::size_t d = 0; d < kDictionaries; ++d) {
      const std::string path = dir_ + "/lex" + std::to_string(d + 1) + ".dic";
      BuildOptions options;
      options.BlockSize = 1024;
      if (!bench::WriteBuiltFile(path, BuildDictionary(EntriesOf(d), options))) return;
      dicts_.push_back(std::make_unique<Dictionary>());
      dicts_.back()->Init(Text(path));
      slots.Slot[d + 1] = dicts_.back().get();
      slots.Count = static_cast<std::uint8_t>(d + 1);
    }
  }
  ~Slots() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  search::LexSlots slots;

 private:
  std::string dir_;
  std::vector<std::unique_ptr<Dictionary>> dicts_;
};

const Slots& TheSlots() {
  static const Slots slots;
  return slots;
}

constexpr std::string_view kHunspellFolder = "/usr/share/hunspell";
constexpr std::string_view kWordNetFolder = "/usr/share/wordnet";

bool HaveEnglishData(benchmark::State& state) {
  if (std::filesystem::exists(std::string(kHunspellFolder) + "/en_US.dic") &&
      std::filesystem::exists(std::string(kWordNetFolder) + "/verb.exc"))
    return true;
  state.SkipWithError("hunspell-en-us or wordnet-base is not installed");
  return false;
}

search::EnglishDataFolders Folders() { return {std::string(kHunspellFolder), std::string(kWordNetFolder)}; }

void Expect(benchmark::State& state, const std::optional<search::BaseFormHit>& hit, std::string_view form) {
  if (!hit || hit->Form.view() != form) state.SkipWithError("the base form was not found");
}

// The first miss of a process: the English data read, then the look-up.
void FirstUse(benchmark::State& state) {
  if (!HaveEnglishData(state) || TheSlots().slots.Count != kDictionaries) return;
  for (auto _ : state) {
    const search::EnglishForms english(Folders());
    Expect(state, search::FindBaseForm(Text("running"), TheSlots().slots, english), "run");
  }
}
BENCHMARK(FirstUse)->Unit(benchmark::kMillisecond);

// Later misses: 0 "running" (English), 1 食べました (an ending undone),
// 2 "tabemashita" (kana found as the reading of 食べる by a scan).
void Warm(benchmark::State& state) {
  if (!HaveEnglishData(state) || TheSlots().slots.Count != kDictionaries) return;
  const search::EnglishForms english(Folders());
  const std::string terms[] = {"running", Cp932("食べました"), "tabemashita"};
  const std::string forms[] = {"run", Cp932("食べる"), Cp932("食べる")};
  const auto which = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) Expect(state, search::FindBaseForm(Text(terms[which]), TheSlots().slots, english), forms[which]);
}
BENCHMARK(Warm)->ArgName("term")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
