// Folded indexes kept between runs: read instead of built on a second
// open, and a damaged or stale cache file ignored and replaced.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "dict/builder.h"
#include "search/folded_cache.h"
#include "search/folded_indexes.h"
#include "search/folded_lookup.h"
#include "support/temp_dir.h"

namespace quildo::test {
namespace {

std::string DictionaryBytes(const std::vector<std::string>& words) {
  std::vector<BuildEntry> entries;
  for (const std::string& w : words) entries.push_back({Text(w), Text("t " + w), Text()});
  BuildOptions options;
  options.BlockSize = 64;
  const BuildResult built = BuildDictionary(entries, options);
  return std::string(built.Bytes.begin(), built.Bytes.end());
}

// A file written a moment before it is opened, so that its stamp tells
// every later change.
void WriteSettled(const std::string& path, const std::string& bytes) {
  WriteBytes(path, bytes);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

std::vector<std::string> CacheFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) files.push_back(entry.path());
  return files;
}

struct Opened {
  explicit Opened(const std::string& path, const std::string& cacheFolder) {
    dict.Init(Text(path));
    slots.Slot[1] = &dict;
    slots.Count = 1;
    slots.Folded = &indexes;
    indexes.SetCacheFolder(cacheFolder);
    indexes.BuildNow(slots);
  }
  std::string FirstListed(const std::string& term) {
    search::LookupState state;
    state.Reset();
    auto room = std::make_unique<search::FoldedRoom>();
    search::FoldedMergedLookup(Text(term), slots, 1, state, *room);
    return state.List.Count == 0 ? "" : state.List.Entries[1].Word.str();
  }
  Dictionary dict;
  search::LexSlots slots;
  search::FoldedIndexes indexes;
};

class FoldedCache : public ::testing::Test {
 protected:
  void SetUp() override { WriteSettled(path_, DictionaryBytes({"apple", "Bank", "cherry", "Date"})); }
  TempDir dir_;
  const std::string path_ = dir_.File("lex.dic");
  const std::string cache_ = dir_.File("cache/quildo");
};

TEST_F(FoldedCache, ASecondOpenReadsTheIndexTheFirstKept) {
  {
    Opened first(path_, cache_);
    EXPECT_EQ(first.indexes.CacheReads(), 0u);
    EXPECT_EQ(first.FirstListed("bank"), "Bank");
  }
  ASSERT_EQ(CacheFiles(cache_).size(), 1u);
  Opened second(path_, cache_);
  EXPECT_EQ(second.indexes.CacheReads(), 1u);
  EXPECT_EQ(second.FirstListed("date"), "Date");
}

TEST_F(FoldedCache, ADamagedFileIsBuiltAgainAndReplaced) {
  { Opened first(path_, cache_); }
  const std::string file = CacheFiles(cache_).at(0);
  std::string bytes = ReadBytes(file);
  for (const std::size_t at : {std::size_t{3}, bytes.size() - 5}) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x40);
    WriteBytes(file, damaged);
    Opened again(path_, cache_);
    EXPECT_EQ(again.indexes.CacheReads(), 0u) << at;
    EXPECT_EQ(again.FirstListed("cherry"), "cherry");
    EXPECT_EQ(ReadBytes(file), bytes) << at;
  }
  WriteBytes(file, bytes.substr(0, bytes.size() - 16));  // cut short
  EXPECT_EQ(Opened(path_, cache_).indexes.CacheReads(), 0u);
  EXPECT_EQ(Opened(path_, cache_).indexes.CacheReads(), 1u);
}

TEST_F(FoldedCache, AChangedDictionaryIsNotReadFromTheCache) {
  { Opened first(path_, cache_); }
  WriteSettled(path_, DictionaryBytes({"apple", "Bank", "Banker", "cherry", "Date"}));
  Opened changed(path_, cache_);
  EXPECT_EQ(changed.indexes.CacheReads(), 0u);
  EXPECT_EQ(changed.FirstListed("banker"), "Banker");
  EXPECT_EQ(CacheFiles(cache_).size(), 1u);  // the same file's, replaced
}

TEST_F(FoldedCache, AFolderThatCannotBeMadeBuildsInMemory) {
  WriteBytes(dir_.File("cache"), "a file, not a folder");
  Opened opened(path_, cache_);
  EXPECT_EQ(opened.FirstListed("bank"), "Bank");
  EXPECT_EQ(Opened(path_, cache_).indexes.CacheReads(), 0u);
}

}  // namespace
}  // namespace quildo::test
