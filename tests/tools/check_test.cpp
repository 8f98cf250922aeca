// The dictionary checker: sound files pass with their summary, and each kind
// of fault is reported with its place.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dict/builder.h"
#include "dict/check.h"
#include "dict/dictionary.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"

namespace quildo {
namespace {

using test::EncodeEntry;
using test::PackEntries;

constexpr std::uint16_t kBlockSize = 512;
// The end mark's size in bytes, not its value: std::string(kEndMark, '\0') is the whole mark.
constexpr std::uint16_t kEndMark = 2;

// A sound dictionary of three blocks, not in file order, made easy to spoil:
// block 2: apple apricot banana | block 0: cat cherry | block 1: dog dog egg.
struct FileParts {
  std::uint16_t blockSize = kBlockSize;
  // Each index entry is a two-byte block number, the word and 0x00, so the three default entries
  // take 8 + 6 + 6 = 20 bytes; the zeros that pad the rest end the list.
  std::uint16_t indexSize = 64;
  // In index order. Reported index positions count from 1, so "dog" with block 1 is position 3.
  std::vector<std::pair<std::uint16_t, std::string>> index{{2, "apple"}, {0, "cat"}, {1, "dog"}};
  std::string indexTail;      // raw bytes after the index entries
  int storedIndexCount = -1;  // -1: the number of index entries
  // Keyed by the block's number in the file. The highest key sets the file's length, so with keys
  // up to 2 an index entry that names block 5 points past the end.
  std::map<std::uint16_t, std::string> blocks{
      {2, PackEntries({{"apple", "ringo", ""}, {"apricot", "anzu", ""}, {"banana", "banana", ""}})},
      {0, PackEntries({{"cat", "neko", ""}, {"cherry", "sakuranbo", "a cherry tree"}})},
      {1, PackEntries({{"dog", "inu", ""}, {"dog", "hound", ""}, {"egg", "tamago", ""}})},
  };

  std::string Bytes() const {
    // With version 0x0100 the block size is stored in bytes, not in units of 16: 512 passed here
    // comes back as 512 in the summary.
    test::DictImage image(0x0100, blockSize, indexSize);
    std::string area;
    for (const auto& [block, word] : index) {
      // Low byte first: block 0x7FFF is written as FF 7F.
      area += static_cast<char>(block & 0xFF);
      area += static_cast<char>(block >> 8);
      area += word;
      area += '\0';
    }
    // The area goes in as raw bytes, with indexTail straight after the last word's 0x00. No entry
    // passes through AddIndexEntry, so the count has to be stored by the next call.
    image.SetIndexArea(area + indexTail);
    image.SetIndexCount(static_cast<std::uint16_t>(storedIndexCount >= 0 ? storedIndexCount : index.size()));
    for (const auto& [number, bytes] : blocks) image.SetBlock(number, bytes);
    return image.Bytes();
  }
};

// Takes the bytes through a real file, since a Dictionary is opened by its path. Init's outcome is
// not looked at here: a file with block size 0 is expected back as the checker's own NotUsable
// fault. dict is declared after dir, so it is destroyed before the directory is removed.
CheckReport CheckBytes(const std::string& bytes) {
  test::TempDir dir;
  const std::string path = dir.File("check.dic");
  test::WriteBytes(path, bytes);
  Dictionary dict;
  dict.Init(Text(path));
  return CheckDictionary(dict);
}

// The checks that read no block, on the file that parts make at path.
std::optional<CheckViolation> CheckIndexOf(const FileParts& parts, const std::string& path) {
  // WriteBytes truncates, so a caller can use one path for file after file. The violation is read
  // after dict is gone, so it must not refer to it.
  test::WriteBytes(path, parts.Bytes());
  Dictionary dict;
  dict.Init(Text(path));
  return CheckIndex(dict);
}

// The entries of a block without its end mark, to build on.
std::string Unterminated(const std::vector<test::WordEntry>& entries) {
  // Relies on PackEntries closing the block with the end mark. Whoever appends entries to the
  // result has to put the mark back.
  const std::string packed = PackEntries(entries);
  return packed.substr(0, packed.size() - kEndMark);
}

// Byte positions in a block count from 1, so whatever follows the 12 bytes of kCatEntry begins at
// byte 13.
std::uint16_t PositionAfter(const std::string& entries) { return static_cast<std::uint16_t>(entries.size() + 1); }

TEST(CheckDictionary, ASoundFilePassesWithItsSummary) {
  const CheckReport report = CheckBytes(FileParts{}.Bytes());
  // The streamed message is evaluated only when the assertion fails, so Violation is not
  // dereferenced for a sound file.
  ASSERT_TRUE(report.Ok()) << report.Violation->Message;
  EXPECT_EQ(report.Summary.Entries, 8u);
  EXPECT_EQ(report.Summary.Blocks, 3u);
  EXPECT_EQ(report.Summary.BlockSize, kBlockSize);
}

// Equal headwords may run across a block boundary, so equal first words
// and a block that begins with the previous block's last headword are sound.
TEST(CheckDictionary, AcceptsARunOfEqualHeadwordsAcrossBlocks) {
  FileParts parts;
  // "dog" is the first word at index positions 2 and 3, and block 0 also ends with it, so both
  // comparisons, between index words and between blocks, meet equal words.
  parts.index = {{2, "apple"}, {0, "dog"}, {1, "dog"}};
  parts.blocks[0] = PackEntries({{"dog", "inu", ""}, {"dog", "hound", ""}});
  parts.blocks[1] = PackEntries({{"dog", "pooch", ""}, {"egg", "tamago", ""}});
  parts.blocks[2] = PackEntries({{"apple", "ringo", ""}, {"cat", "neko", ""}});
  const CheckReport report = CheckBytes(parts.Bytes());
  EXPECT_TRUE(report.Ok()) << report.Violation->Message;
}

// A block's old first entry keeps prefix length 0 when a shorter word is
// put in front of it; reading needs no more than a prefix the words share.
TEST(CheckDictionary, AcceptsAPrefixShorterThanTheCommonPrefix) {
  FileParts parts;
  // Spelled out with EncodeEntry, because PackEntries would give "cherry" the prefix length 1 that
  // it shares with "cat".
  parts.blocks[0] = EncodeEntry(0, "cat", "neko") + EncodeEntry(0, "cherry", "sakuranbo") + std::string(kEndMark, '\0');
  const CheckReport report = CheckBytes(parts.Bytes());
  EXPECT_TRUE(report.Ok()) << report.Violation->Message;
}

TEST(CheckDictionary, AnEmptyDictionaryIsSound) {
  FileParts parts;
  // With no index entries the area is all zeros, and with no blocks the file ends right after it.
  parts.index.clear();
  parts.blocks.clear();
  const CheckReport report = CheckBytes(parts.Bytes());
  ASSERT_TRUE(report.Ok()) << report.Violation->Message;
  EXPECT_EQ(report.Summary.Entries, 0u);
  EXPECT_EQ(report.Summary.Blocks, 0u);
}

TEST(CheckDictionary, AFileFromTheLibrarysBuilderPasses) {
  std::vector<BuildEntry> entries;
  for (int i = 0; i < 400; ++i) {
    // Each headword three times, so that runs of equal ones meet block
    // boundaries.
    const std::string word = "w" + std::to_string(i / 3);
    // The words come in numeric order, not byte order: "w10" follows "w9" here but sorts below
    // "w2". The check passes only if the builder puts them in order. The first of each run, where
    // i % 3 is 0, has an example.
    entries.push_back({Text(word), Text("translation " + std::to_string(i)), Text(i % 3 ? "" : "an example")});
  }
  BuildOptions options;
  options.BlockSize = 256;
  const BuildResult built = BuildDictionary(entries, options);
  ASSERT_TRUE(built.Ok()) << built.Message;
  const CheckReport report = CheckBytes(std::string(built.Bytes.begin(), built.Bytes.end()));
  ASSERT_TRUE(report.Ok()) << DescribePlace(report.Violation->Place) << ": " << report.Violation->Message;
  EXPECT_EQ(report.Summary.Entries, entries.size());
  EXPECT_EQ(report.Summary.Blocks, built.BlockCount);
  // Makes sure that the small block size really gave many boundaries for the runs to meet.
  EXPECT_GT(report.Summary.Blocks, 10u);
}

// One way to spoil a sound FileParts, with the fault and the exact place the checker must give for
// it. spoil gets a fresh object, so cases do not affect each other.
struct FaultCase {
  const char* name;
  std::function<void(FileParts&)> spoil;
  CheckFault fault;
  CheckPlace place;
};

// Index position and byte both count from 1. Byte 0 stands for the block as a whole, as when it
// cannot be read.
CheckPlace InBlock(std::uint16_t indexPos, std::uint16_t block, std::uint16_t bytePos) {
  return {CheckArea::Block, indexPos, block, bytePos};
}
// Faults in the index name no block, even where the entry's block number is what is wrong.
CheckPlace InIndex(std::uint16_t indexPos) { return {CheckArea::Index, indexPos, format::kNoBlock, 0}; }

// These strings must stay above kFaultCases: the table calls PositionAfter on them while it is
// being initialised, and objects in one file are initialised in the order of their definitions.
const std::string kCatEntry = EncodeEntry(0, "cat", "neko");
const std::string kBlock1 = Unterminated({{"dog", "inu", ""}, {"dog", "hound", ""}, {"egg", "tamago", ""}});
// 15 + 14 + 17 = 46 bytes, "apricot" sharing the prefix "ap" with "apple"; an entry appended here
// starts at byte 47.
const std::string kBlock2 = Unterminated({{"apple", "ringo", ""}, {"apricot", "anzu", ""}, {"banana", "banana", ""}});

const FaultCase kFaultCases[] = {
    {"block size 0",
     [](FileParts& p) {
       p.blockSize = 0;
       p.blocks.clear();
     },
     CheckFault::NotUsable,
     {}},
    {"index without terminator", [](FileParts& p) { p.indexSize = 22; },  // the three entries take 20 bytes
     CheckFault::IndexWalk, InIndex(4)},
    {"index word cut by the area's end",
     [](FileParts& p) {
       p.index.pop_back();
       p.indexTail = std::string("\x01\x00", 2) + "dog";
       p.indexSize = 19;
     },
     CheckFault::IndexWalk, InIndex(3)},
    {"index word longer than 255 bytes",
     [](FileParts& p) {
       p.index[2].second = "dog" + std::string(300, 'g');
       p.indexSize = 400;
     },
     CheckFault::IndexWalk,
     {CheckArea::Index, 0, format::kNoBlock, 0}},
    {"stored index count differs",
     [](FileParts& p) { p.storedIndexCount = 2; },
     CheckFault::IndexCountMismatch,
     {CheckArea::Header, 0, format::kNoBlock, 0}},
    {"index out of order", [](FileParts& p) { std::swap(p.index[1].second, p.index[2].second); },
     CheckFault::IndexOrder, InIndex(3)},
    {"block named twice", [](FileParts& p) { p.index[2].first = 0; }, CheckFault::BlockNumberRepeated, InIndex(3)},
    {"block number 32767", [](FileParts& p) { p.index[2].first = 0x7FFF; }, CheckFault::BlockNumberTooHigh, InIndex(3)},
    {"block past the file's end", [](FileParts& p) { p.index[2].first = 5; }, CheckFault::BlockUnreadable,
     InBlock(3, 5, 0)},
    {"entry length past the block",
     [](FileParts& p) {
       p.blocks[1][0] = '\x58';  // length 600
       p.blocks[1][1] = '\x02';
     },
     CheckFault::EntryDamaged, InBlock(3, 1, 1)},
    {"entries fill the block, no end mark",
     [](FileParts& p) { p.blocks[1] = EncodeEntry(0, "dog", std::string(kBlockSize - 8, 'x')); },
     CheckFault::EntryDamaged, InBlock(3, 1, kBlockSize + 1)},
    {"empty block in the index", [](FileParts& p) { p.blocks[1] = ""; }, CheckFault::EmptyBlock, InBlock(3, 1, 1)},
    {"first entry with a prefix",
     [](FileParts& p) { p.blocks[0] = EncodeEntry(1, "at", "neko") + std::string(kEndMark, '\0'); },
     CheckFault::PrefixNotZero, InBlock(2, 0, 1)},
    {"prefix longer than the previous headword",
     [](FileParts& p) { p.blocks[0] = kCatEntry + EncodeEntry(4, "x", "?") + std::string(kEndMark, '\0'); },
     CheckFault::PrefixTooLong, InBlock(2, 0, PositionAfter(kCatEntry))},
    {"headword of 256 bytes",
     [](FileParts& p) {
       p.blocks[1] = kBlock1 + EncodeEntry(3, "s" + std::string(252, 'x'), "") + std::string(2, '\0');
     },
     CheckFault::HeadwordTooLong, InBlock(3, 1, PositionAfter(kBlock1))},
    {"headwords out of order in a block",
     [](FileParts& p) {
       p.index[1].second = "cherry";
       p.blocks[0] = PackEntries({{"cherry", "sakuranbo", ""}, {"cat", "neko", ""}});
     },
     CheckFault::OrderInBlock, InBlock(2, 0, PositionAfter(EncodeEntry(0, "cherry", "sakuranbo")))},
    {"first headword below the block before",
     [](FileParts& p) {
       p.blocks[0] = PackEntries({{"bamboo", "take", ""}, {"cat", "neko", ""}});
     },
     CheckFault::BelowPreviousBlock, InBlock(2, 0, 1)},
    {"index word is not the first headword",
     [](FileParts& p) {
       p.blocks[0] = PackEntries({{"cobra", "kobura", ""}});
     },
     CheckFault::FirstWordMismatch, InBlock(2, 0, 1)},
    {"headword above the next index word",
     [](FileParts& p) { p.blocks[2] = kBlock2 + EncodeEntry(0, "coconut", "yashi") + std::string(kEndMark, '\0'); },
     CheckFault::AboveNextIndexWord, InBlock(1, 2, PositionAfter(kBlock2))},
    {"a byte after the end mark",
     [](FileParts& p) { p.blocks[1] = kBlock1 + std::string(kEndMark, '\0') + std::string("\0\0\x07", 3); },
     CheckFault::TailNotZero, InBlock(3, 1, static_cast<std::uint16_t>(kBlock1.size() + kEndMark + 3))},
};

TEST(CheckDictionary, ReportsTheFirstFaultWithItsPlace) {
  // Some cases break more than one rule, and the expected fault then fixes which is told first.
  // "bamboo" sorts below "banana", the last headword of the block before, and also differs from
  // its index word "cat"; the order is what must be reported.
  for (const FaultCase& c : kFaultCases) {
    FileParts parts;
    c.spoil(parts);
    const CheckReport report = CheckBytes(parts.Bytes());
    // Ends the whole test on a miss, since the next line dereferences the violation.
    ASSERT_FALSE(report.Ok()) << c.name;
    const CheckViolation& v = *report.Violation;
    EXPECT_EQ(v.Fault, c.fault) << c.name << ": " << v.Message;
    EXPECT_TRUE(v.Place == c.place) << c.name << ": " << DescribePlace(v.Place) << ": " << v.Message;
    EXPECT_FALSE(v.Message.empty()) << c.name;
  }
}

TEST(CheckDictionary, MessagesNameWhatIsWrong) {
  FileParts parts;
  // "coconut" follows the 46 bytes of kBlock2, hence byte 47. It is in order after "banana" within
  // the block, but the next index entry begins with "cat".
  parts.blocks[2] = kBlock2 + EncodeEntry(0, "coconut", "yashi") + std::string(kEndMark, '\0');
  const CheckReport report = CheckBytes(parts.Bytes());
  ASSERT_FALSE(report.Ok());
  EXPECT_EQ(report.Violation->Message,
            "headword \"coconut\" sorts above \"cat\", the first word of the next index entry");
  EXPECT_EQ(DescribePlace(report.Violation->Place), "block 2 (index position 1), byte 47");
}

// Neighbouring first words of every length from 0 to 10 (an empty one is
// allowed where the block number is not 0), alike in up to
// nine leading bytes, against the format's byte order: the index check
// compares the first eight bytes as one number before it compares bytes.
TEST(CheckIndex, PutsNeighbouringFirstWordsInTheByteOrder) {
  // Two stems of 60 words each give 2 * 60 * 60 = 7200 files.
  const test::TempDir dir(test::TempDir::Medium::Memory);  // a file for each pair
  const std::string path = dir.File("check.dic");
  // 0x7f and 0x80 sort the right way round only if bytes are compared as unsigned. The empty
  // ending makes one word a plain prefix of others.
  const std::string lasts[] = {"", "\x01", "a", "\x7f", "\x80", "\xff"};
  int outOfOrder = 0;
  for (const std::string stem : {"abcdefghij", "\x81\x40\x81\x41\x82\xa0\x82\xa2\x82\xa4"}) {
    std::vector<std::string> words;
    for (std::size_t length = 0; length < stem.size(); ++length) {
      // At length 9 two words share nine bytes and differ in the tenth, so their first eight bytes
      // are equal and the later bytes must decide.
      for (const std::string& last : lasts) words.push_back(stem.substr(0, length) + last);
    }
    for (const std::string& before : words) {
      for (const std::string& word : words) {
        FileParts parts;
        // Blocks 1 and 2 are both in the default file and differ, so the order of the words is the
        // only thing that can be at fault. The blocks' contents no longer match these words, which
        // does not matter as no block is read.
        parts.index = {{1, before}, {2, word}};
        const std::optional<CheckViolation> fault = CheckIndexOf(parts, path);
        // Strictly below: a word paired with itself must be accepted.
        const bool below = detail::ByteOrder(word, before) < 0;
        outOfOrder += below;
        ASSERT_EQ(fault.has_value(), below) << "\"" << before << "\" then \"" << word << "\"";
        if (below) {
          EXPECT_EQ(DescribeViolation(*fault), "index position 2: first word \"" + word + "\" sorts below \"" + before +
                                                   "\", the first word of the index entry before it");
        }
      }
    }
  }
  // Guards against a loop that hardly ever met a descending pair and so proved little.
  EXPECT_GT(outOfOrder, 1000);
}

// Where an index has several faults, the one reported is the first of the
// first kind: order before block numbers, block numbers before the file's
// size, and in index order within a kind.
TEST(CheckIndex, ReportsTheFirstOfSeveralFaults) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint16_t, std::string>> index;
    std::string description;
  };
  // The offsets follow from the default layout: the blocks start at 320, the 64 bytes of index
  // area included, so block 3 would start at 320 + 3 * 512 = 1856 and block 4 at 320 + 4 * 512 =
  // 2368. The file holds blocks 0 to 2 and ends at 1856, so neither is there. Falling numbers show
  // that the first in index order is named, not the lowest.
  const Case cases[] = {
      {"a repeated block before a word out of order",
       {{0, "apple"}, {0, "cat"}, {1, "bee"}},
       "index position 3: first word \"bee\" sorts below \"cat\", the first word of the index entry before it"},
      {"rising blocks, then one too high",
       {{0, "apple"}, {1, "cat"}, {0x7FFF, "dog"}},
       "index position 3: block number 32767 is not below 32767"},
      {"a repeated block before one too high",
       {{2, "apple"}, {2, "cat"}, {0x7FFF, "dog"}},
       "index position 2: block 2 is already named at index position 1"},
      {"one too high before a repeated block",
       {{0x8000, "apple"}, {2, "cat"}, {2, "dog"}},
       "index position 1: block number 32768 is not below 32767"},
      {"rising blocks but one named twice in a row",
       {{0, "apple"}, {1, "cat"}, {1, "dog"}},
       "index position 3: block 1 is already named at index position 2"},
      {"a block repeated further on",
       {{1, "apple"}, {2, "cat"}, {0, "dog"}, {2, "egg"}},
       "index position 4: block 2 is already named at index position 2"},
      {"a repeated block before blocks past the file's end",
       {{7, "apple"}, {1, "cat"}, {1, "dog"}},
       "index position 3: block 1 is already named at index position 2"},
      {"rising blocks, the last two past the file's end",
       {{0, "apple"}, {3, "cat"}, {4, "dog"}},
       "block 3 (index position 2): the block (512 bytes at offset 1856) is not whole in the file"},
      {"falling blocks, the first two past the file's end",
       {{4, "apple"}, {3, "cat"}, {0, "dog"}},
       "block 4 (index position 1): the block (512 bytes at offset 2368) is not whole in the file"},
  };
  const test::TempDir dir;
  for (const Case& c : cases) {
    FileParts parts;
    // Only the index is replaced; blocks 0 to 2 stay in the file, so any higher number is past its
    // end.
    parts.index = c.index;
    const std::optional<CheckViolation> fault = CheckIndexOf(parts, dir.File("check.dic"));
    ASSERT_TRUE(fault.has_value()) << c.name;
    EXPECT_EQ(DescribeViolation(*fault), c.description) << c.name;
  }
}

// Block numbers need not rise along the index, nor be without gaps.
TEST(CheckIndex, AcceptsBlockNumbersInAnyOrder) {
  const test::TempDir dir;
  for (const std::vector<std::uint16_t>& blocks :
       std::vector<std::vector<std::uint16_t>>{{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}, {0, 2}, {2}}) {
    FileParts parts;
    // Rising words, so that the order of block numbers is all that varies. No list of blocks may
    // be longer than this array.
    const char* const words[] = {"apple", "cat", "dog"};
    parts.index.clear();
    // A shorter list, such as {0, 2} or {2}, leaves blocks in the file that no index entry names,
    // and the index check accepts that too.
    for (std::size_t i = 0; i < blocks.size(); ++i) parts.index.emplace_back(blocks[i], words[i]);
    const std::optional<CheckViolation> fault = CheckIndexOf(parts, dir.File("check.dic"));
    EXPECT_FALSE(fault.has_value()) << DescribeViolation(*fault);
  }
}

}  // namespace
}  // namespace quildo
