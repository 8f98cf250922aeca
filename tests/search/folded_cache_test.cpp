// Folded indexes kept between runs: read instead of built on a second
// open, and a damaged or stale cache file ignored and replaced.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "dict/builder.h"
#include "dict/crc32.h"
#include "dict/lock_hold.h"
#include "search/folded_cache.h"
#include "search/folded_indexes.h"
#include "search/folded_lookup.h"
#include "search/folded_reader.h"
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

// A cache file's head and its entries, to be damaged in place.
constexpr std::size_t kHead = 80;
constexpr std::size_t kChecksumAt = 12;

void SetPlace(std::string& file, std::size_t entry, std::uint16_t block, std::uint16_t pos) {
  char* at = file.data() + kHead + entry * sizeof(search::FoldedIndexEntry) + 12;
  std::memcpy(at, &block, 2);
  std::memcpy(at + 2, &pos, 2);
}

// The checksum that makes the damage look sound.
void SealChecksum(std::string& file) {
  std::memset(file.data() + kChecksumAt, 0, 4);
  const std::uint32_t seed = Crc32(file.data(), kHead);
  const auto sum = static_cast<std::uint32_t>(
      ::crc32_z(seed, reinterpret_cast<const Bytef*>(file.data() + kHead), file.size() - kHead));
  std::memcpy(file.data() + kChecksumAt, &sum, 4);
}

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
  for (const std::size_t cut : {std::size_t{16}, std::size_t{9}, bytes.size() - 40}) {
    WriteBytes(file, bytes.substr(0, bytes.size() - cut));  // cut short
    EXPECT_EQ(Opened(path_, cache_).indexes.CacheReads(), 0u) << cut;
    EXPECT_EQ(ReadBytes(file), bytes) << cut;
  }
  WriteBytes(file, bytes.substr(0, bytes.size() - 16));
  EXPECT_EQ(Opened(path_, cache_).indexes.CacheReads(), 0u);
  EXPECT_EQ(Opened(path_, cache_).indexes.CacheReads(), 1u);
}

// The checksum is read through only once the index is in use: until then
// each damaged place is read as a place in a file, at worst a wrong line,
// never outside a block, and the checksum then refuses it.
TEST_F(FoldedCache, DamagedPlacesAreReadWithinTheFileUntilTheChecksumRefusesThem) {
  { Opened first(path_, cache_); }
  const std::string file = CacheFiles(cache_).at(0);
  const std::string bytes = ReadBytes(file);
  struct Place {
    std::uint16_t Block, Pos;
  };
  for (const Place damage : {Place{0xFFFF, 0xFFFF}, Place{0, 0}, Place{0, 63}, Place{1, 2}, Place{0, 0x8000}}) {
    SCOPED_TRACE(testing::Message() << damage.Block << "/" << damage.Pos);
    std::string damaged = bytes;
    for (std::size_t e = 0; e < 4; ++e) SetPlace(damaged, e, damage.Block, damage.Pos);
    WriteBytes(file, damaged);
    Dictionary dict;
    dict.Init(Text(path_));
    const std::shared_ptr<const search::FoldedIndex> index = search::ReadFoldedCache(cache_, dict);
    if (damage.Pos == 0) {  // what a cut leaves at the end: refused at once
      EXPECT_FALSE(index);
      continue;
    }
    ASSERT_TRUE(index);
    ASSERT_EQ(index->Entries().size(), 4u);
    auto reader = std::make_unique<search::PlacedReader>();
    ResultEntry entry;
    {
      const LockHold hold(dict.Lock(), dict.LockWait());
      for (const search::FoldedIndexEntry& e : index->Entries()) (void)reader->Read(dict, e.Block, e.Pos, entry);
    }
    ASSERT_NE(index->Store(), nullptr);
    EXPECT_FALSE(index->Store()->Verify());
  }
}

// A cache file cut while its index reads it in place: the look-up goes on
// without it, and the index is built again and kept anew.
TEST_F(FoldedCache, AFileCutUnderItsIndexIsBuiltAgain) {
  { Opened first(path_, cache_); }
  const std::string file = CacheFiles(cache_).at(0);
  const std::string bytes = ReadBytes(file);
  Opened second(path_, cache_);
  ASSERT_EQ(second.indexes.CacheReads(), 1u);
  ASSERT_EQ(::truncate(file.c_str(), 40), 0);
  EXPECT_EQ(second.FirstListed("date"), "Date");
  EXPECT_EQ(second.FirstListed("bank"), "Bank");
  EXPECT_EQ(ReadBytes(file), bytes);
}

// An index put in another's place for the same file (as one found damaged
// is built again) may list otherwise: the next term is looked up anew, not
// taken for the list before.
TEST_F(FoldedCache, AnIndexPutInAnothersPlaceIsNotTakenForIt) {
  { Opened first(path_, cache_); }
  const std::string file = CacheFiles(cache_).at(0);
  std::string swapped = ReadBytes(file);
  std::string good = swapped;
  // apple's and cherry's places exchanged, under a checksum that holds.
  std::memcpy(swapped.data() + kHead + 12, good.data() + kHead + 2 * 16 + 12, 4);
  std::memcpy(swapped.data() + kHead + 2 * 16 + 12, good.data() + kHead + 12, 4);
  SealChecksum(swapped);
  WriteBytes(file, swapped);
  Opened opened(path_, cache_);
  ASSERT_EQ(opened.indexes.CacheReads(), 1u);
  search::LookupState state;
  state.Reset();
  auto room = std::make_unique<search::FoldedRoom>();
  search::FoldedMergedLookup(Text("a"), opened.slots, 1, state, *room);
  ASSERT_EQ(state.List.Entries[1].Word.str(), "Bank");  // apple lost to the damage
  WriteBytes(file, "not a cache");
  opened.indexes.BuildNow(opened.slots);
  search::FoldedMergedLookup(Text("ap"), opened.slots, 1, state, *room);
  EXPECT_EQ(state.List.Entries[1].Word.str(), "apple");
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
