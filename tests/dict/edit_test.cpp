// Byte-exact results of adding and deleting entries in place.

#include <gtest/gtest.h>

#include "dict/edit_fixture.h"
#include "dict/format.h"

namespace quildo::test {
namespace {

using Strings = std::vector<std::string>;

// The split positions, the 999 and 1000 byte fills and sums such as 1000 + 10 + 6 + 8 = 1024 are
// worked out by hand for this size, so changing it means recomputing those cases.
constexpr std::uint16_t kBlock = 1024;
constexpr std::uint16_t kIndex = 256;

// Reads a 16-bit value stored low byte first. Each char goes through uint8_t because a signed char
// of 0x80 or more would be sign-extended and spoil the OR. Both offset and offset + 1 must lie
// within file.
std::uint16_t HeaderWord(const std::string& file, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(file[offset]) |
                                    (static_cast<std::uint8_t>(file[offset + 1]) << 8));
}

// Builds one index record as it stands in the file: the block number low byte first, the headword,
// then a zero byte. Block 1 with "ant" gives 01 00 'a' 'n' 't' 00, six bytes.
std::string IndexEntry(std::uint16_t block, const std::string& word) {
  std::string e(2, '\0');
  e[0] = static_cast<char>(block & 0xFF);
  e[1] = static_cast<char>(block >> 8);
  return e + word + '\0';
}

// An image with block 0 alone, whose index key is the first entry's headword. The entries must
// already be in dictionary order, and the list must not be empty because front() is read.
DictImage OneBlock(const std::vector<WordEntry>& entries) {
  DictImage image(0x0100, kBlock, kIndex);
  image.AddIndexEntry(0, entries.front().word);
  image.SetBlock(0, PackEntries(entries));
  return image;
}

TEST(AddEntry, FirstEntryOfAnEmptyDictionaryMakesBlockZero) {
  EditFixture f(DictImage(0x0100, kBlock, kIndex));
  ASSERT_EQ(f.Add("cat", "neko").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.Block(0), Padded(EncodeEntry(0, "cat", "neko") + EndMark(), kBlock));
  EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "cat"), kIndex));
  const std::string file = f.FileBytes();
  // 256 bytes ahead of the index area, 256 of index and 1024 of block make 1536, so the new block
  // has to be in the file at its full size although its one entry is short.
  EXPECT_EQ(file.size(), 256u + kIndex + kBlock);
  EXPECT_EQ(HeaderWord(file, format::kIndexCountOffset), 1);
  EXPECT_EQ(HeaderWord(file, format::kBlockCountOffset), 1);
  EXPECT_EQ(HeaderWord(file, format::kEntryCountOffset), 1);
}

TEST(AddEntry, ReencodesTheFollowingEntryAndDeleteGivesItsBytesBack) {
  const DictImage original = OneBlock({{"a", "1", ""}, {"abc", "3", ""}});
  EditFixture f(original);
  const std::string before = f.FileBytes();
  ASSERT_EQ(f.Add("abb", "2").Outcome, EditOutcome::Added);
  EXPECT_EQ(
      f.Block(0),
      Padded(EncodeEntry(0, "a", "1") + EncodeEntry(1, "bb", "2") + EncodeEntry(2, "c", "3") + EndMark(), kBlock));
  ASSERT_EQ(f.Delete("abb").Outcome, EditOutcome::Deleted);
  EXPECT_EQ(f.FileBytes(), before);
}

TEST(AddEntry, ExampleIsItsOneExtendedField) {
  EditFixture f(OneBlock({{"a", "1", ""}}));
  ASSERT_EQ(f.Add("b", "2", "abc").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.Block(0), Padded(EncodeEntry(0, "a", "1") +
                                   RawEntry(0, "b", 0x90,
                                            std::string("2\0\x01"
                                                        "abc\0\x80",
                                                        8)) +
                                   EndMark(),
                               kBlock));
}

// All three letters of the older "cat" are shared with the new entry before it, so it is stored as
// prefix 3 with an empty rest. "dog" shares nothing with "cat" either way and keeps its encoding.
TEST(AddEntry, AnEqualHeadwordGoesInFrontWithTheOldOneFullyPrefixed) {
  EditFixture f(OneBlock({{"cat", "neko", ""}, {"dog", "inu", ""}}));
  ASSERT_EQ(f.Add("cat", "feline").Outcome, EditOutcome::Added);
  EXPECT_EQ(f.Block(0), Padded(EncodeEntry(0, "cat", "feline") + EncodeEntry(3, "", "neko") +
                                   EncodeEntry(0, "dog", "inu") + EndMark(),
                               kBlock));
  EXPECT_EQ(f.Words(), (Strings{"cat=feline", "cat=neko", "dog=inu"}));
}

// Between two blocks a word goes to the front of the later one when it is
// shorter than that block's first headword, else to the end of the earlier.
struct BetweenBlocksCase {
  const char* word;
  std::uint16_t block;    // the block that takes it
  std::string entries;    // that block's entries afterwards
  const char* secondKey;  // the later block's index key afterwards
};

TEST(AddEntry, BetweenTwoBlocksByTheLengthOfTheLaterFirstHeadword) {
  const std::vector<BetweenBlocksCase> cases = {
      {"bird", 1,
       EncodeEntry(0, "bird", "tori") + EncodeEntry(0, "carrot", "ninjin") + EncodeEntry(0, "date", "natsume"), "bird"},
      {"butterfly", 0,
       EncodeEntry(0, "apple", "ringo") + EncodeEntry(0, "banana", "banana") + EncodeEntry(1, "utterfly", "chou"),
       "carrot"},
  };
  for (const BetweenBlocksCase& c : cases) {
    DictImage image(0x0100, kBlock, kIndex);
    image.AddIndexEntry(0, "apple");
    image.AddIndexEntry(1, "carrot");
    image.SetBlock(0, PackEntries({{"apple", "ringo", ""}, {"banana", "banana", ""}}));
    image.SetBlock(1, PackEntries({{"carrot", "ninjin", ""}, {"date", "natsume", ""}}));
    EditFixture f(image);
    ASSERT_EQ(f.Add(c.word, c.block == 1 ? "tori" : "chou").Outcome, EditOutcome::Added) << c.word;
    EXPECT_EQ(f.Block(c.block), Padded(c.entries + EndMark(), kBlock)) << c.word;
    EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "apple") + IndexEntry(1, c.secondKey), kIndex)) << c.word;
    EXPECT_TRUE(f.Check().Ok()) << c.word;
  }
}

TEST(AddEntry, BeforeTheFirstHeadwordByLength) {
  // Not shorter than "bee": a new block of its own at index position 1.
  {
    EditFixture f(OneBlock({{"bee", "hachi", ""}, {"cow", "ushi", ""}}));
    ASSERT_EQ(f.Add("ant", "ari").Outcome, EditOutcome::Added);
    EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(1, "ant") + IndexEntry(0, "bee"), kIndex));
    EXPECT_EQ(f.Block(1), Padded(EncodeEntry(0, "ant", "ari") + EndMark(), kBlock));
    EXPECT_EQ(f.Block(0), Padded(PackEntries({{"bee", "hachi", ""}, {"cow", "ushi", ""}}), kBlock));
  }
  // Shorter: the first block's new first entry and key; "bee" keeps prefix 0.
  {
    EditFixture f(OneBlock({{"bee", "hachi", ""}, {"cow", "ushi", ""}}));
    ASSERT_EQ(f.Add("b", "bi").Outcome, EditOutcome::Added);
    EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "b"), kIndex));
    EXPECT_EQ(f.Block(0), Padded(EncodeEntry(0, "b", "bi") + EncodeEntry(0, "bee", "hachi") +
                                     EncodeEntry(0, "cow", "ushi") + EndMark(),
                                 kBlock));
    EXPECT_TRUE(f.Check().Ok());
    // Deleting "b" again makes "bee" the first entry once more, so the index key has to go back to
    // "bee" as well.
    ASSERT_EQ(f.Delete("b").Outcome, EditOutcome::Deleted);
    EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "bee"), kIndex));
  }
}

// A 1024-byte block whose entries begin at the given positions, with
// headwords that share no prefix except where noted, filled up to 999.
struct SplitCase {
  // Positions count from 1, so the byte offset of an entry in the block is its start minus 1;
  // splitAt counts the same way. There is one start for each word, in rising order.
  std::vector<std::uint16_t> starts;
  std::vector<std::string> words;
  std::uint16_t splitAt;
};

// Pads each translation so that the next entry begins exactly where the case says. An entry takes
// 5 bytes besides its unshared letters and translation: "dde1" runs from 600 to 699, 100 bytes,
// and shares 2 letters, which leaves 100 - 5 - 2 = 93 for the translation. Starts set too close
// together would make this unsigned subtraction wrap to a huge length.
std::string BlockWithStarts(const SplitCase& c) {
  std::string block;
  std::string previous;
  for (std::size_t i = 0; i < c.words.size(); ++i) {
    const std::size_t end = i + 1 < c.starts.size() ? c.starts[i + 1] - 1u : 999u;
    const std::string& word = c.words[i];
    std::size_t p = 0;
    while (p < previous.size() && p < word.size() && previous[p] == word[p]) ++p;
    const std::size_t size = end - (c.starts[i] - 1u);
    const std::size_t translation = size - 5 - (word.size() - p);
    block += EncodeEntry(static_cast<std::uint8_t>(p), word.substr(p), std::string(translation, 't'));
    previous = word;
  }
  return block;
}

TEST(SplitBlock, SplitsAtTheShortestHeadwordThatBeginsInTheWindow) {
  const std::vector<SplitCase> cases = {
      // From 409 on, before 614: the 4-byte "dde1" at 600 (it shares "dd"
      // with the one before); 700 lies past the window.
      {{1, 300, 420, 500, 600, 700}, {"aaaaaaaaa", "bbbbbbbb", "cccccc", "dddddd", "dde1", "fff"}, 600},
      // The first entry at or after 409 begins at 630: it is split off.
      {{1, 300, 630, 700}, {"aaaaaaaaa", "bbbbbbbb", "cccccc", "fff"}, 630},
  };
  for (const SplitCase& c : cases) {
    const std::string entries = BlockWithStarts(c);
    DictImage image(0x0100, kBlock, kIndex);
    image.AddIndexEntry(0, c.words.front());
    image.SetBlock(0, entries + EndMark());
    EditFixture f(image);
    // The 999 bytes in use plus 3 for the word, 20 for the translation and a margin of 8 come to
    // 1030, more than 1024, so this addition forces the split. "ggg" sorts behind "fff" and
    // therefore lands at the end of the new block.
    ASSERT_EQ(f.Add("ggg", std::string(20, 'g')).Outcome, EditOutcome::Added);
    // The old block ends where the split entry began.
    EXPECT_EQ(f.Block(0), Padded(entries.substr(0, c.splitAt - 1u), kBlock)) << c.splitAt;
    // The split entry holds its full headword; the rest moves unchanged.
    const std::string moved = entries.substr(c.splitAt - 1u);
    // The third byte of an entry is its prefix length: 2 for "dde1", 0 for "cccccc". Heading a
    // block, the entry has no predecessor to borrow from, so the borrowed letters are put back,
    // its stored length grows by their number and its prefix becomes 0. With prefix 0 the expected
    // bytes equal the moved ones.
    const std::uint8_t prefix = static_cast<std::uint8_t>(moved[2]);
    const std::size_t index = c.splitAt == 600 ? 4 : 2;
    const std::string& word = c.words[index];
    std::string first = moved.substr(0, 2);
    const std::uint16_t length = static_cast<std::uint16_t>(static_cast<std::uint8_t>(moved[0]) | (moved[1] << 8));
    first[0] = static_cast<char>((length + prefix) & 0xFF);
    first[1] = static_cast<char>((length + prefix) >> 8);
    const std::string expected = first + '\0' + word.substr(0, prefix) + moved.substr(3) +
                                 EncodeEntry(0, "ggg", std::string(20, 'g')) + EndMark();
    EXPECT_EQ(f.Block(1), Padded(expected, kBlock)) << c.splitAt;
    EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, c.words.front()) + IndexEntry(1, word), kIndex));
    EXPECT_TRUE(f.Check().Ok()) << c.splitAt;
  }
}

TEST(InsertEntryInBlock, FitsExactlyWithoutAnExampleButSplitsWithOne) {
  // Two entries of 500 bytes each: 1000 bytes used.
  const std::string entries =
      EncodeEntry(0, "aaa", std::string(492, 'x')) + EncodeEntry(0, "bbb", std::string(492, 'y'));
  ASSERT_EQ(entries.size(), 1000u);
  DictImage image(0x0100, kBlock, kIndex);
  image.AddIndexEntry(0, "aaa");
  image.SetBlock(0, entries + EndMark());
  {
    EditFixture f(image);  // 1000 + 10 + 6 + 8 = 1024
    ASSERT_EQ(f.Add("ccccccccc0", "tttttt").Outcome, EditOutcome::Added);
    EXPECT_EQ(f.Block(0), Padded(entries + EncodeEntry(0, "ccccccccc0", "tttttt") + EndMark(), kBlock));
  }
  {
    EditFixture f(image);  // 1000 + 10 + 6 + 1 + 11 > 1024
    ASSERT_EQ(f.Add("ccccccccc0", "tttttt", "e").Outcome, EditOutcome::Added);
    EXPECT_EQ(f.Block(0), Padded(entries.substr(0, 500), kBlock));
    EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "aaa") + IndexEntry(1, "bbb"), kIndex));
    EXPECT_TRUE(f.Check().Ok());
  }
}

TEST(DeleteEntry, TheOnlyEntryOfABlockFreesItsNumber) {
  DictImage image(0x0100, kBlock, kIndex);
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "cat");
  image.SetBlock(0, PackEntries({{"apple", "ringo", ""}}));
  image.SetBlock(1, PackEntries({{"cat", "neko", ""}}));
  EditFixture f(image);
  ASSERT_EQ(f.Delete("apple").Outcome, EditOutcome::Deleted);
  // Only the first two bytes are compared, so this test does not fix what the rest of a freed
  // block holds.
  EXPECT_EQ(f.Block(0).substr(0, 2), EndMark());
  EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(1, "cat"), kIndex));
  EXPECT_FALSE(f.dict.UsedBlocks().Contains(0));
  // The next new block takes the freed number.
  ASSERT_EQ(f.Add("ant", "ari").Outcome, EditOutcome::Added);
  // The index is ordered by headword and not by block number. "ant" is as long as "cat", not
  // shorter, so it gets a block of its own, and that block is 0 again rather than a new number 2.
  EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "ant") + IndexEntry(1, "cat"), kIndex));
  EXPECT_EQ(HeaderWord(f.FileBytes(), format::kBlockCountOffset), 2);
}

// "carrots" can no longer borrow six letters from "carrot", so it must be stored with its full
// headword before it can head the block and serve as its key.
TEST(DeleteEntry, TheFirstEntryOfABlockHandsTheKeyToTheNext) {
  DictImage image(0x0100, kBlock, kIndex);
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "carrot");
  image.SetBlock(0, PackEntries({{"apple", "ringo", ""}}));
  image.SetBlock(1, PackEntries({{"carrot", "ninjin", ""}, {"carrots", "ninjin2", ""}, {"date", "natsume", ""}}));
  EditFixture f(image);
  ASSERT_EQ(f.Delete("carrot").Outcome, EditOutcome::Deleted);
  EXPECT_EQ(f.Block(1), Padded(PackEntries({{"carrots", "ninjin2", ""}, {"date", "natsume", ""}}), kBlock));
  EXPECT_EQ(f.IndexArea(), Padded(IndexEntry(0, "apple") + IndexEntry(1, "carrots"), kIndex));
}

// "ca" and "cats" sort just before and just after "cat", so a deletion that took the nearest entry
// instead of an equal one would fail here. After the real deletion "feline" heads the block and
// has to carry the headword "cat" itself.
TEST(DeleteEntry, RemovesOnlyTheFirstOfEqualHeadwordsAndNothingWhenAbsent) {
  EditFixture f(OneBlock({{"cat", "neko", ""}, {"cat", "feline", ""}, {"dog", "inu", ""}}));
  const std::string before = f.FileBytes();
  EXPECT_EQ(f.Delete("ca").Outcome, EditOutcome::NotFound);
  EXPECT_EQ(f.Delete("cats").Outcome, EditOutcome::NotFound);
  EXPECT_EQ(f.FileBytes(), before);
  ASSERT_EQ(f.Delete("cat").Outcome, EditOutcome::Deleted);
  EXPECT_EQ(f.Words(), (Strings{"cat=feline", "dog=inu"}));
}

// Among equal headwords, into the next block, the entry with the given
// translation is the one deleted or changed; another translation is none.
TEST(DeleteEntry, TheEntryWithTheChosenTranslationAmongEqualHeadwords) {
  DictImage image(0x0100, kBlock, kIndex);
  image.AddIndexEntry(0, "cat");
  image.AddIndexEntry(1, "cat");
  image.SetBlock(0, PackEntries({{"cat", "neko", ""}, {"cat", "feline", ""}}));
  image.SetBlock(1, PackEntries({{"cat", "mouser", ""}, {"dog", "inu", ""}}));
  EditFixture f(image);
  const auto chosen = [&](EditKind kind, const std::string& current, const std::string& translation = "") {
    const Text chosenTranslation(current);
    return f.dict.ApplyEdit({kind, Text("cat"), Text(translation), Text()}, &chosenTranslation).Outcome;
  };
  const std::string before = f.FileBytes();
  EXPECT_EQ(chosen(EditKind::Delete, "inu"), EditOutcome::NotFound);
  EXPECT_EQ(f.FileBytes(), before);
  ASSERT_EQ(chosen(EditKind::Delete, "mouser"), EditOutcome::Deleted);
  EXPECT_EQ(f.Words(), (Strings{"cat=neko", "cat=feline", "dog=inu"}));
  ASSERT_EQ(chosen(EditKind::Modify, "feline", "kitty"), EditOutcome::Modified);
  EXPECT_EQ(f.Words(), (Strings{"cat=kitty", "cat=neko", "dog=inu"}));
  EXPECT_TRUE(f.Check().Ok());
}

// The header is patched: only the counts change, the stored sizes keep
// their own layout and units.
TEST(WriteHeader, KeepsEachVersionsLayout) {
  struct Case {
    std::uint16_t version;
    // The value as the header holds it. The 16 of version 0x0300 cannot be a number of bytes: the
    // entries for "cat" and "dog" take 12 and 11, yet both are expected in one block.
    std::uint16_t storedBlockSize;
    std::size_t blockSizeOffset;
    std::size_t indexSizeOffset;
    std::size_t blockCountOffset;  // where the block count goes; 0x9E holds the entry count for version 0
  };
  for (const Case& c : {Case{0x0050, 256, 0x90, 0x96, 0}, Case{0x0300, 16, 0x92, 0x98, 0x9E}}) {
    DictImage image(c.version, c.storedBlockSize, kIndex);
    image.AddIndexEntry(0, "cat");
    image.SetBlock(0, PackEntries({{"cat", "neko", ""}}));
    image.SetEntryCount(1);
    EditFixture f(image);
    ASSERT_TRUE(f.dict.Editable());
    ASSERT_EQ(f.Add("dog", "inu").Outcome, EditOutcome::Added);
    const std::string file = f.FileBytes();
    EXPECT_EQ(HeaderWord(file, c.blockSizeOffset), c.storedBlockSize) << c.version;
    EXPECT_EQ(HeaderWord(file, c.indexSizeOffset), kIndex) << c.version;
    EXPECT_EQ(HeaderWord(file, 0x9C), 1) << c.version;
    EXPECT_EQ(HeaderWord(file, 0xA0), 2) << c.version;
    EXPECT_EQ(HeaderWord(file, 0x9E), c.blockCountOffset == 0 ? 2 : 1) << c.version;
  }
}

// The open dictionary tells the counts it wrote, so that a check of it
// agrees with one of the file.
TEST(WriteHeader, TheCopyInMemoryFollows) {
  EditFixture f(OneBlock({{"cat", "neko", ""}}));
  for (const char* word : {"dog", "eel", "fox", "gnu", "hen"}) {  // more than one block holds
    // Each of these entries takes 3 + 250 + 5 = 258 bytes and "cat" takes 12. After "fox" 786 are
    // used, and "gnu" would need 786 + 3 + 250 + 8 = 1047, so the block splits at "fox". "hen"
    // still fits behind "gnu", which leaves two blocks.
    ASSERT_EQ(f.Add(word, std::string(250, 't')).Outcome, EditOutcome::Added);
  }
  EXPECT_EQ(f.dict.StoredIndexCount(), 2);
  EXPECT_TRUE(CheckDictionary(f.dict).Ok());
}

TEST(WriteHeader, CountsWrapInSixteenBitsAndTheBytesBehindStay) {
  DictImage image = OneBlock({{"cat", "neko", ""}});
  // Deliberately far from the one entry present: the expected 0 shows that an addition raises the
  // stored count, 65535 + 1 wrapping to 0, whereas a recount would give 2. The deletion wraps it
  // back to 65535. The word at 0xA2 would reveal a carry or a write wider than 16 bits.
  image.SetEntryCount(65535);
  image.SetHeaderWord(0xA2, 0x3412);
  EditFixture f(image);
  ASSERT_EQ(f.Add("dog", "inu").Outcome, EditOutcome::Added);
  const std::string file = f.FileBytes();
  EXPECT_EQ(HeaderWord(file, format::kEntryCountOffset), 0);
  EXPECT_EQ(HeaderWord(file, 0xA2), 0x3412);
  ASSERT_EQ(f.Delete("dog").Outcome, EditOutcome::Deleted);
  EXPECT_EQ(HeaderWord(f.FileBytes(), format::kEntryCountOffset), 65535);
}

TEST(WriteIndex, AnEmptiedIndexIsAllZeros) {
  EditFixture f(OneBlock({{"cat", "neko", ""}}));
  ASSERT_EQ(f.Delete("cat").Outcome, EditOutcome::Deleted);
  // The old record for "cat" must be overwritten with zeros; lowering the count in the header
  // alone would leave its bytes in the area.
  EXPECT_EQ(f.IndexArea(), std::string(kIndex, '\0'));
  EXPECT_EQ(HeaderWord(f.FileBytes(), format::kIndexCountOffset), 0);
  EXPECT_TRUE(f.Check().Ok());
}

}  // namespace
}  // namespace quildo::test
