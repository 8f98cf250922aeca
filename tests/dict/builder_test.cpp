#include "dict/builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dict/dictionary.h"
#include "dict/entry_codec.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"

namespace quildo {
namespace {

using test::DictImage;
using test::EncodeEntry;
using test::PackEntries;
using test::WordEntry;

BuildEntry Entry(std::string_view word, std::string_view translation, std::string_view example = {}) {
  return BuildEntry{Text(word), Text(translation), Text(example)};
}

std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

BuildOptions Blocks(std::size_t blockSize, std::uint16_t version = 0x0100) {
  BuildOptions options;
  options.BlockSize = blockSize;
  options.Version = version;
  return options;
}

// Expected file of one version-1 dictionary whose blocks are given in order;
// the index is sized to fit exactly.
std::string Expected(std::uint16_t blockSize, const std::vector<std::vector<WordEntry>>& blocks,
                     std::uint16_t entryCount) {
  std::size_t indexSize = 3;
  for (const auto& b : blocks) indexSize += b.front().word.size() + 3;
  DictImage image(0x0100, blockSize, static_cast<std::uint16_t>(indexSize));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    image.AddIndexEntry(static_cast<std::uint16_t>(i), blocks[i].front().word);
    image.SetBlock(static_cast<std::uint16_t>(i), PackEntries(blocks[i]));
  }
  image.SetEntryCount(entryCount);
  return image.Bytes();
}

TEST(EntryCodec, WritesTheWriterEncoding) {
  struct Case {
    std::uint8_t prefix;
    std::string suffix, translation, example;
  };
  const Case cases[] = {
      {0, "apple", "red fruit", ""},
      {3, "ly", "", ""},
      {2, "c", "", "abc"},  // empty translation: its zero follows the attribute
      {0, "word", "translation", "an example"},
  };
  for (const Case& c : cases) {
    const std::string expected = EncodeEntry(c.prefix, c.suffix, c.translation, c.example);
    ASSERT_EQ(EncodedEntrySize(c.suffix.size(), c.translation.size(), c.example.size()), expected.size());
    std::vector<std::uint8_t> out(expected.size() + 1, 0xEE);
    const std::size_t written = WriteEntry(out.data(), c.prefix, reinterpret_cast<const std::uint8_t*>(c.suffix.data()),
                                           c.suffix.size(), Text(c.translation), Text(c.example));
    EXPECT_EQ(written, expected.size());
    EXPECT_EQ(AsString(out).substr(0, written), expected) << c.suffix;
    EXPECT_EQ(out[written], 0xEE) << "wrote past the entry";
  }
}

TEST(BuildDictionary, MatchesAHandBuiltFileByteForByte) {
  // Input out of order; capitals sort before small letters; "apples" shares
  // "apple" with its predecessor; the caller asks for a roomier index.
  const std::vector<BuildEntry> input = {
      Entry("banana", "yellow"),
      Entry("apples", "more than one", "two apples"),
      Entry("Zebra", "striped"),
      Entry("apple", "red"),
  };
  BuildOptions options;
  options.IndexSize = 40;
  const BuildResult built = BuildDictionary(input, options);
  ASSERT_TRUE(built.Ok()) << built.Message;

  DictImage image(0x0100, 1024, 40);
  image.AddIndexEntry(0, "Zebra");
  image.SetBlock(0, PackEntries({{"Zebra", "striped", ""},
                                 {"apple", "red", ""},
                                 {"apples", "more than one", "two apples"},
                                 {"banana", "yellow", ""}}));
  image.SetEntryCount(4);
  EXPECT_EQ(AsString(built.Bytes), image.Bytes());
  EXPECT_EQ(built.BlockCount, 1);
  EXPECT_EQ(built.IndexSize, 40);
}

TEST(BuildDictionary, AnEmptyListGivesAnEmptyIndex) {
  const BuildResult built = BuildDictionary(BuildEntryList{});
  ASSERT_TRUE(built.Ok());
  EXPECT_EQ(AsString(built.Bytes), DictImage(0x0100, 1024, 3).Bytes());
}

// A 32-byte block has room for 30 bytes of entries besides the end mark.
// "apple" with a 5-byte translation takes 15 bytes; "apples" after it is
// stored as suffix "s" and takes 6 + its translation, so a 9-byte
// translation fills the block exactly, and only the compressed size fits.
TEST(BuildDictionary, StartsANewBlockOnlyWhenTheEntryAndEndMarkDoNotFit) {
  const std::vector<BuildEntry> fits = {Entry("apple", "12345"), Entry("apples", "123456789")};
  const BuildResult one = BuildDictionary(fits, Blocks(32));
  ASSERT_TRUE(one.Ok()) << one.Message;
  EXPECT_EQ(AsString(one.Bytes), Expected(32, {{{"apple", "12345", ""}, {"apples", "123456789", ""}}}, 2));

  const std::vector<BuildEntry> overflows = {Entry("apple", "12345"), Entry("apples", "1234567890")};
  const BuildResult two = BuildDictionary(overflows, Blocks(32));
  ASSERT_TRUE(two.Ok()) << two.Message;
  // The second block starts with the full headword: prefix 0.
  EXPECT_EQ(AsString(two.Bytes), Expected(32, {{{"apple", "12345", ""}}, {{"apples", "1234567890", ""}}}, 2));
  EXPECT_EQ(two.BlockCount, 2);
}

TEST(BuildDictionary, KeepsEqualHeadwordsInInputOrder) {
  // Enough entries that an unstable sort would reorder them.
  std::vector<BuildEntry> input;
  std::vector<WordEntry> as, bs;
  for (int i = 0; i < 60; ++i) {
    const std::string word = i % 2 == 0 ? "b" : "a";
    const std::string translation = std::to_string(i);
    input.push_back(Entry(word, translation));
    (i % 2 == 0 ? bs : as).push_back({word, translation, ""});
  }
  as.insert(as.end(), bs.begin(), bs.end());
  const BuildResult built = BuildDictionary(input);
  ASSERT_TRUE(built.Ok());
  EXPECT_EQ(AsString(built.Bytes), Expected(1024, {as}, 60));
}

// A look-up selects the block whose first headword equals the key, so a run
// of equal headwords must not be cut by a block start when it can move.
TEST(BuildDictionary, MovesARunOfEqualHeadwordsToTheNewBlock) {
  // In 32-byte blocks: a (16 bytes), b (8), then the second b (11) overflows.
  const std::vector<BuildEntry> input = {Entry("a", "1234567890"), Entry("b", "12"), Entry("b", "123456")};
  const BuildResult built = BuildDictionary(input, Blocks(32));
  ASSERT_TRUE(built.Ok());
  EXPECT_EQ(AsString(built.Bytes),
            Expected(32, {{{"a", "1234567890", ""}}, {{"b", "12", ""}, {"b", "123456", ""}}}, 3));
}

TEST(BuildDictionary, SplitsARunThatFillsAWholeBlock) {
  const std::vector<BuildEntry> input = {Entry("b", "1234567890"), Entry("b", "12345678"), Entry("b", "12345")};
  const BuildResult built = BuildDictionary(input, Blocks(32));
  ASSERT_TRUE(built.Ok());
  EXPECT_EQ(AsString(built.Bytes),
            Expected(32, {{{"b", "1234567890", ""}, {"b", "12345678", ""}}, {{"b", "12345", ""}}}, 3));
}

TEST(BuildDictionary, WritesTheOlderAndTheScaledHeaders) {
  const std::vector<BuildEntry> input = {Entry("cat", "neko"), Entry("dog", "inu", "a dog")};
  const std::string block = PackEntries({{"cat", "neko", ""}, {"dog", "inu", "a dog"}});

  const BuildResult v0 = BuildDictionary(input, Blocks(256, 0x0002));
  ASSERT_TRUE(v0.Ok()) << v0.Message;
  DictImage old(0x0002, 256, 9);  // block size at 0x90, index size at 0x96
  old.AddIndexEntry(0, "cat");
  old.SetBlock(0, block);
  old.SetEntryCount(2);        // at 0x9E
  old.SetHeaderWord(0xA0, 2);  // and again at 0xA0; no block count
  EXPECT_EQ(AsString(v0.Bytes), old.Bytes());

  const BuildResult v3 = BuildDictionary(input, Blocks(1024, 0x0300));
  ASSERT_TRUE(v3.Ok()) << v3.Message;
  DictImage scaled(0x0300, 64, 9);  // 64 units of 16 bytes
  scaled.AddIndexEntry(0, "cat");
  scaled.SetBlock(0, block);
  scaled.SetEntryCount(2);
  EXPECT_EQ(AsString(v3.Bytes), scaled.Bytes());
}

TEST(BuildDictionary, StoresTheEntryCountIn16Bits) {
  std::vector<BuildEntry> input;
  for (int i = 0; i < 65537; ++i) {
    const char word[] = {static_cast<char>('a' + i / 4096), static_cast<char>('a' + (i / 64) % 64),
                         static_cast<char>('a' + i % 64)};
    input.push_back(Entry(std::string_view(word, 3), ""));
  }
  const BuildResult built = BuildDictionary(input, Blocks(8192));
  ASSERT_TRUE(built.Ok()) << built.Message;
  EXPECT_EQ(WordAt(built.Bytes, 0xA0), 1);
}

// 2-byte distinct headwords with a 7-byte translation take 14 bytes: one
// entry per 16-byte block.
std::vector<BuildEntry> OnePerBlock(std::size_t count) {
  std::vector<BuildEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    const char word[] = {static_cast<char>(0x21 + i / 94), static_cast<char>(0x21 + i % 94)};
    entries.push_back(Entry(std::string_view(word, 2), "1234567"));
  }
  return entries;
}

// Headwords of 200 bytes that differ in their first two: one per 256-byte
// block, 203 index bytes each.
std::vector<BuildEntry> LongHeadwords(std::size_t count) {
  std::vector<BuildEntry> entries;
  for (std::size_t i = 0; i < count; ++i) {
    std::string word(200, 'x');
    word[0] = static_cast<char>('A' + i / 26);
    word[1] = static_cast<char>('A' + i % 26);
    entries.push_back(Entry(word, ""));
  }
  return entries;
}

TEST(BuildDictionary, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    std::vector<BuildEntry> entries;
    BuildOptions options;
    BuildFailure failure;
    std::optional<std::size_t> entry;
  };
  BuildOptions index10;
  index10.IndexSize = 10;  // "apple" needs 8 + the 3-byte terminator
  BuildOptions index11;
  index11.IndexSize = 11;
  BuildOptions index65536;
  index65536.IndexSize = 65536;
  const std::vector<BuildEntry> apple = {Entry("apple", "")};
  // 25 + 5 + the end mark fill a 32-byte block exactly.
  const std::string fills(25, 't');
  const Case cases[] = {
      {"block size 15", apple, Blocks(15), BuildFailure::BadBlockSize, {}},
      {"block size 16", apple, Blocks(16), BuildFailure::None, {}},
      {"block size 8192", apple, Blocks(8192), BuildFailure::None, {}},
      {"block size 8193", apple, Blocks(8193), BuildFailure::BadBlockSize, {}},
      {"version 3, 1000 bytes", apple, Blocks(1000, 0x0300), BuildFailure::BadBlockSize, {}},
      {"version 2, 1000 bytes", apple, Blocks(1000, 0x0200), BuildFailure::None, {}},
      {"index over 65535", apple, index65536, BuildFailure::BadIndexSize, {}},
      {"index one byte short", apple, index10, BuildFailure::IndexTooLarge, {}},
      {"index just fits", apple, index11, BuildFailure::None, {}},
      {"empty headword", {Entry("a", ""), Entry("", "x")}, {}, BuildFailure::EmptyHeadword, 1},
      {"zero byte", {Entry("a", std::string_view("x\0y", 3))}, {}, BuildFailure::ZeroByte, 0},
      {"entry fills a block", {Entry("a", fills.substr(1))}, Blocks(32), BuildFailure::None, {}},
      {"entry one byte over", {Entry("b", "x"), Entry("a", fills)}, Blocks(32), BuildFailure::EntryTooLarge, 1},
      {"4096 blocks", OnePerBlock(4096), Blocks(16), BuildFailure::None, {}},
      {"4097 blocks", OnePerBlock(4097), Blocks(16), BuildFailure::TooManyBlocks, {}},
      {"index of 64963 bytes", LongHeadwords(320), Blocks(256), BuildFailure::None, {}},
      {"index over 65535 bytes", LongHeadwords(323), Blocks(256), BuildFailure::IndexTooLarge, {}},
  };
  for (const Case& c : cases) {
    const BuildResult built = BuildDictionary(c.entries, c.options);
    EXPECT_EQ(built.Failure, c.failure) << c.what << ": " << built.Message;
    EXPECT_EQ(built.Entry, c.entry) << c.what;
    EXPECT_EQ(built.Ok(), !built.Bytes.empty()) << c.what;
    EXPECT_EQ(built.Ok(), built.Message.empty()) << c.what;
  }
}

BuildOptions LeavingOut(std::size_t blockSize, std::size_t indexSize = 0) {
  BuildOptions options = Blocks(blockSize);
  options.IndexSize = indexSize;
  options.Overflow = BuildOverflow::LeaveOut;
  return options;
}

std::vector<std::size_t> LeftOutPositions(const BuildResult& built) {
  std::vector<std::size_t> positions;
  for (const LeftOutEntry& e : built.LeftOut) positions.push_back(e.Entry);
  return positions;
}

// What a build of only the entries kept gives, in the refusing mode.
std::string BuiltFrom(const std::vector<BuildEntry>& kept, BuildOptions options) {
  options.Overflow = BuildOverflow::Refuse;
  const BuildResult built = BuildDictionary(kept, options);
  EXPECT_TRUE(built.Ok()) << built.Message;
  return AsString(built.Bytes);
}

TEST(BuildDictionaryLeavingOut, StopsAtTheLastBlockTheIndexCanName) {
  std::vector<BuildEntry> input = OnePerBlock(4100);
  std::reverse(input.begin(), input.end());  // the four highest headwords come first
  const BuildResult built = BuildDictionary(input, LeavingOut(16));
  ASSERT_TRUE(built.Ok()) << built.Message;
  EXPECT_EQ(built.BlockCount, 4096);
  EXPECT_EQ(built.EntryCount, 4096u);
  EXPECT_EQ(LeftOutPositions(built), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(built.LeftOut[0].Reason, BuildFailure::TooManyBlocks);
  EXPECT_EQ(AsString(built.Bytes), BuiltFrom({input.begin() + 4, input.end()}, LeavingOut(16)));
}

TEST(BuildDictionaryLeavingOut, StopsWhereTheIndexAreaIsFull) {
  // One entry per 16-byte block; the index holds "apple" and "banana" in
  // 3 + 8 + 9 = 20 bytes.
  const std::vector<BuildEntry> input = {Entry("cherry", ""), Entry("apple", ""), Entry("banana", "")};
  const BuildResult given = BuildDictionary(input, LeavingOut(16, 20));
  ASSERT_TRUE(given.Ok()) << given.Message;
  EXPECT_EQ(LeftOutPositions(given), std::vector<std::size_t>{0});
  EXPECT_EQ(given.LeftOut[0].Reason, BuildFailure::IndexTooLarge);
  EXPECT_EQ(AsString(given.Bytes), BuiltFrom({input[1], input[2]}, LeavingOut(16, 20)));

  // Sized to fit, the area stops at 65535 bytes: 322 index entries of 203.
  const BuildResult fitted = BuildDictionary(LongHeadwords(323), LeavingOut(256));
  ASSERT_TRUE(fitted.Ok()) << fitted.Message;
  EXPECT_EQ(LeftOutPositions(fitted), std::vector<std::size_t>{322});
  EXPECT_EQ(fitted.IndexSize, 3 + 322 * 203);
}

TEST(BuildDictionaryLeavingOut, KeepsARunOfEqualHeadwordsWhereItFitsAtTheLimit) {
  // Without a limit the two b's would move to a second block; an index of
  // 3 + 4 bytes names one block only, so the first b stays in the first.
  const std::vector<BuildEntry> input = {Entry("a", "1234567890"), Entry("b", "12"), Entry("b", "123456")};
  const BuildResult built = BuildDictionary(input, LeavingOut(32, 7));
  ASSERT_TRUE(built.Ok()) << built.Message;
  EXPECT_EQ(LeftOutPositions(built), std::vector<std::size_t>{2});
  EXPECT_EQ(built.BlockCount, 1);
  EXPECT_EQ(AsString(built.Bytes), BuiltFrom({input[0], input[1]}, LeavingOut(32, 7)));
}

TEST(BuildDictionaryLeavingOut, LeavesOutEntriesThatCannotBeStoredAndTakesTheRest) {
  const std::vector<BuildEntry> input = {Entry("keep", "1"), Entry("", "empty"),
                                         Entry("zero", std::string_view("a\0b", 3)),
                                         Entry("large", std::string(40, 'x')), Entry("also", "2")};
  const BuildResult built = BuildDictionary(input, LeavingOut(32));
  ASSERT_TRUE(built.Ok()) << built.Message;
  EXPECT_EQ(LeftOutPositions(built), (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(built.LeftOut[0].Reason, BuildFailure::EmptyHeadword);
  EXPECT_EQ(built.LeftOut[1].Reason, BuildFailure::ZeroByte);
  EXPECT_EQ(built.LeftOut[2].Reason, BuildFailure::EntryTooLarge);
  EXPECT_EQ(built.EntryCount, 2u);
  EXPECT_EQ(AsString(built.Bytes), BuiltFrom({input[0], input[4]}, LeavingOut(32)));
}

TEST(BuildDictionaryLeavingOut, AnIndexWithoutRoomForOneBlockLeavesOutEverything) {
  const BuildResult built = BuildDictionary({Entry("b", ""), Entry("a", "")}, LeavingOut(64, 3));
  ASSERT_TRUE(built.Ok()) << built.Message;
  EXPECT_EQ(LeftOutPositions(built), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(built.EntryCount, 0u);
  EXPECT_EQ(AsString(built.Bytes), DictImage(0x0100, 64, 3).Bytes());
}

// Through the reader: every entry comes back in stable byte order, and a
// look-up of any headword starts at its first entry.
TEST(BuildDictionary, ReadsBackThroughTheDictionaryReader) {
  std::vector<BuildEntry> input;
  const char* stems[] = {"apple", "apply", "application", "appoint", "Apple", "bank", "b"};
  // A hundred headwords, each three times, so that block starts meet runs.
  for (int i = 0; i < 300; ++i) {
    const int j = i % 100;
    const std::string word = std::string(stems[j % 7]) + (j < 7 ? "" : std::to_string(j));
    input.push_back(Entry(word, "sense " + std::to_string(i), i % 5 == 0 ? "example " + std::to_string(i) : ""));
  }
  const BuildResult built = BuildDictionary(input, Blocks(128));
  ASSERT_TRUE(built.Ok()) << built.Message;
  ASSERT_GT(built.BlockCount, 20);
  test::TempDir dir;
  test::WriteBytes(dir.File("built.dic"), AsString(built.Bytes));
  Dictionary dict;
  dict.Init(Text(dir.File("built.dic")));
  ASSERT_TRUE(dict.Status().Ok());

  std::vector<BuildEntry> sorted = input;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.Word < b.Word; });
  auto reader = std::make_unique<BlockCursor>();
  ASSERT_TRUE(dict.Lookup(LowestWord(), *reader));
  for (const BuildEntry& want : sorted) {
    ResultEntry got;
    ASSERT_TRUE(dict.Next(*reader, got));
    EXPECT_EQ(got.Word, want.Word);
    EXPECT_EQ(got.Translation, want.Translation);
    if (got.ExtType != 0) dict.FetchExample(*reader, got);
    EXPECT_EQ(got.ExtType != 0 ? got.Example : Text(), want.Example);
  }

  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0 && sorted[i].Word == sorted[i - 1].Word) continue;
    auto fresh = std::make_unique<BlockCursor>();
    ASSERT_TRUE(dict.Lookup(sorted[i].Word, *fresh));
    ResultEntry got;
    ASSERT_TRUE(dict.Next(*fresh, got));
    EXPECT_EQ(got.Translation, sorted[i].Translation) << sorted[i].Word.view();
  }
}

}  // namespace
}  // namespace quildo
