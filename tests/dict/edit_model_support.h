#pragma once

// Shared by the edit tests: a plain list of entries that edits are checked
// against, reading a dictionary back in full, and starting files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "dict/check.h"
#include "dict/dictionary.h"
#include "dict/editable_dictionary.h"
#include "support/read_entries.h"
#include "support/temp_dir.h"

namespace quildo::test {

struct ModelEntry {
  std::string Word;
  std::string Translation;
  std::string Example;  // empty: none

  friend bool operator==(const ModelEntry&, const ModelEntry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ModelEntry& e) {
    out << '"' << e.Word << "\" \"" << e.Translation << '"';
    if (!e.Example.empty()) out << " ex \"" << e.Example << '"';
    return out;
  }
};

using ModelEntries = std::vector<ModelEntry>;

// The dictionary's byte order, not that of the platform's char.
inline bool WordLess(const std::string& a, const std::string& b) { return Text(a) < Text(b); }

// Entries in the order a dictionary lists them: by headword in byte order,
// equal headwords newest first.
class EntryModel {
 public:
  EntryModel() = default;
  // Equal headwords keep the order they are given in, as the builder does.
  static EntryModel FromBuild(const std::vector<BuildEntry>& entries) {
    EntryModel model;
    for (const BuildEntry& e : entries) model.entries_.push_back({e.Word.str(), e.Translation.str(), e.Example.str()});
    std::stable_sort(model.entries_.begin(), model.entries_.end(),
                     [](const ModelEntry& a, const ModelEntry& b) { return WordLess(a.Word, b.Word); });
    return model;
  }

  void Add(const ModelEntry& e) { entries_.insert(LowerBound(e.Word), e); }
  // Removes the newest entry of word; false when there is none.
  bool Delete(const std::string& word) {
    const auto it = LowerBound(word);
    if (it == entries_.end() || it->Word != word) return false;
    entries_.erase(it);
    return true;
  }
  std::size_t Count(const std::string& word) const {
    std::size_t n = 0;
    for (auto it = LowerBound(word); it != entries_.end() && it->Word == word; ++it) ++n;
    return n;
  }
  // Up to count entries from the first headword not below key.
  ModelEntries From(const std::string& key, std::size_t count) const {
    const auto from = LowerBound(key);
    const auto to = from + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, entries_.end() - from));
    return ModelEntries(from, to);
  }
  const ModelEntries& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }

 private:
  ModelEntries::const_iterator LowerBound(const std::string& word) const {
    return std::lower_bound(entries_.begin(), entries_.end(), word,
                            [](const ModelEntry& e, const std::string& w) { return WordLess(e.Word, w); });
  }
  ModelEntries::iterator LowerBound(const std::string& word) {
    return std::lower_bound(entries_.begin(), entries_.end(), word,
                            [](const ModelEntry& e, const std::string& w) { return WordLess(e.Word, w); });
  }

  ModelEntries entries_;
};

inline ModelEntries ReadEntries(Dictionary& dict, const std::string& key, std::size_t limit) {
  return test::ReadEntries<ModelEntry>(dict, key, limit);
}

// The first place where two lists differ, for a failure's message.
inline ::testing::AssertionResult SameEntries(const ModelEntries& actual, const ModelEntries& expected) {
  const std::size_t common = std::min(actual.size(), expected.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (actual[i] == expected[i]) continue;
    return ::testing::AssertionFailure() << "entry " << i << " is " << actual[i] << ", expected " << expected[i];
  }
  if (actual.size() == expected.size()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << actual.size() << " entries, expected " << expected.size();
  if (actual.size() > common)
    failure << "; first extra: " << actual[common];
  else
    failure << "; first missing: " << expected[common];
  return failure;
}

inline std::string DescribeCheck(const CheckReport& report) {
  if (report.Ok()) return "ok";
  return DescribePlace(report.Violation->Place) + ": " + report.Violation->Message;
}

// The whole dictionary, read through its own look-up and iteration.
inline ::testing::AssertionResult HoldsExactly(Dictionary& dict, const EntryModel& model) {
  return SameEntries(ReadEntries(dict, "", model.Size() + 10), model.Entries());
}

// Opens path (in store) afresh as a plain Dictionary: it must pass the checker, hold
// exactly the model's entries, and count them in its header.
inline ::testing::AssertionResult FileHolds(const std::string& path, const EntryModel& model,
                                            FileStore& store = RealFiles()) {
  Dictionary dict(store);
  dict.Init(Text(path));
  if (!dict.Status().Ok()) return ::testing::AssertionFailure() << "not usable: " << DescribeStatus(dict.Status());
  const CheckReport report = CheckDictionary(dict);
  if (!report.Ok()) return ::testing::AssertionFailure() << "check: " << DescribeCheck(report);
  if (auto same = HoldsExactly(dict, model); !same) return same;
  if (dict.EntryCount() != static_cast<std::uint16_t>(model.Size())) {
    return ::testing::AssertionFailure() << "header counts " << dict.EntryCount() << " entries, the file holds "
                                         << model.Size();
  }
  if (dict.BlockCount() != dict.IndexCount()) {
    return ::testing::AssertionFailure() << "header counts " << dict.BlockCount() << " blocks, the index "
                                         << dict.IndexCount();
  }
  return ::testing::AssertionSuccess();
}

// What the edit dialogs do after every edit.
inline ::testing::AssertionResult WriteBack(EditableDictionary& dict) {
  const EditResult header = dict.WriteHeader();
  if (header.Outcome != EditOutcome::Written) {
    return ::testing::AssertionFailure() << "WriteHeader: " << DescribeEditResult(header);
  }
  const EditResult index = dict.WriteIndex();
  if (index.Outcome != EditOutcome::Written) {
    return ::testing::AssertionFailure() << "WriteIndex: " << DescribeEditResult(index);
  }
  return ::testing::AssertionSuccess();
}

inline BuildEntry MakeBuildEntry(const std::string& word, const std::string& translation,
                                 const std::string& example = {}) {
  return BuildEntry{Text(word), Text(translation), Text(example)};
}

// The bytes of a new dictionary; fails the test when the builder refuses.
inline std::string BuiltBytes(const std::vector<BuildEntry>& entries, const BuildOptions& options) {
  const BuildResult built = BuildDictionary(entries, options);
  EXPECT_TRUE(built.Ok()) << built.Message;
  return std::string(built.Bytes.begin(), built.Bytes.end());
}

inline std::size_t FitMargin(const std::string& example) { return example.empty() ? 8 : 11; }

// Whether an entry is too large for even an empty block.
inline bool TooLargeForBlock(const ModelEntry& e, std::size_t blockSize) {
  return e.Word.size() + e.Translation.size() + e.Example.size() + FitMargin(e.Example) > blockSize;
}

}  // namespace quildo::test
