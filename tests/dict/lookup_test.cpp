// Look-up, iteration across blocks, example fetches and the index search.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "dict/dictionary.h"
#include "dict/lock_hold.h"
#include "dict_fixture.h"
#include "support/hit_collector.h"

namespace quildo {
namespace {

using test::DictImage;
using test::ListFrom;
using test::OpenedImage;
using test::PackEntries;
using test::Words;

// Three blocks in index order 0, 1, 3: apple application apply | bee beer | cat dog.
DictImage ThreeBlocks() {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "apple");
  image.AddIndexEntry(1, "bee");
  image.AddIndexEntry(3, "cat");
  image.SetBlock(0, PackEntries({{"apple", "ringo", ""}, {"application", "oubo", ""}, {"apply", "tekiyou", ""}}));
  image.SetBlock(1, PackEntries({{"bee", "hachi", ""}, {"beer", "biiru", ""}}));
  image.SetBlock(2, PackEntries({{"free", "unused block", ""}}));
  image.SetBlock(3, PackEntries({{"cat", "neko", ""}, {"dog", "inu", ""}}));
  return image;
}

TEST(Lookup, ListsTheHeadwordsThatFollowTheKeyAcrossBlocks) {
  OpenedImage opened(ThreeBlocks());
  struct Case {
    std::string key;
    Words expected;
  } cases[] = {
      {"", {"apple", "application", "apply", "bee"}},
      {"a", {"apple", "application", "apply", "bee"}},
      {"appli", {"application", "apply", "bee", "beer"}},
      {"apz", {"bee", "beer", "cat", "dog"}},  // past block 0's last: the next block's first
      {"bee", {"bee", "beer", "cat", "dog"}},  // equal to a block's first headword
      {"beez", {"cat", "dog"}},
      {"dog", {"dog"}},
      {"zzz", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListFrom(opened.dict, c.key, 4), c.expected) << c.key;
}

TEST(Lookup, StopsAtTheEndOfTheBlockWhenEveryHeadwordIsLess) {
  OpenedImage opened(ThreeBlocks());
  BlockCursor reader;
  ASSERT_TRUE(opened.dict.Lookup(Text("apz"), reader));
  const EntryCursor& c = reader.At;
  EXPECT_EQ(c.IndexPos, 1);
  EXPECT_EQ(c.Block, 0);
  EXPECT_EQ(c.EntryLength, 0);
  EXPECT_EQ(c.Word, HighestWord());
  EXPECT_EQ(reader.Mark.IndexPos, 1);
}

TEST(Lookup, DecodesPrefixCompressedHeadwordsAndTranslations) {
  OpenedImage opened(ThreeBlocks());
  BlockCursor reader;
  ASSERT_TRUE(opened.dict.Lookup(Text("apply"), reader));
  ResultEntry e;
  ASSERT_TRUE(opened.dict.Next(reader, e));
  EXPECT_EQ(e.Word, Text("apply"));
  EXPECT_EQ(e.Translation, Text("tekiyou"));
  EXPECT_EQ(e.Block, 0);
  EXPECT_EQ(e.ExtType, 0);
}

// The writer's own splits leave runs of equal headwords across a block
// boundary; every entry of the run must be listed, starting in the first block.
TEST(Lookup, FindsARunOfEqualHeadwordsFromItsFirstBlock) {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "run");
  image.AddIndexEntry(2, "run");
  image.SetBlock(0, PackEntries({{"a", "1", ""}, {"run", "2", ""}, {"run", "3", ""}}));
  image.SetBlock(1, PackEntries({{"run", "4", ""}}));
  image.SetBlock(2, PackEntries({{"run", "5", ""}, {"zed", "6", ""}}));
  OpenedImage opened(image);
  EXPECT_EQ(ListFrom(opened.dict, "run", 6), (Words{"run", "run", "run", "run", "zed"}));
  EXPECT_EQ(ListFrom(opened.dict, "rum", 2), (Words{"run", "run"}));
}

TEST(Lookup, EqualKeyRightAfterNextFindsThatEntryAgain) {
  OpenedImage opened(ThreeBlocks());
  BlockCursor reader;
  EXPECT_EQ(ListFrom(opened.dict, "bee", 1, reader), (Words{"bee"}));
  // The reader's cursor now holds bee while standing at beer.
  EXPECT_EQ(reader.At.Word, Text("bee"));
  EXPECT_EQ(ListFrom(opened.dict, "bee", 1, reader), (Words{"bee"}));
}

TEST(Lookup, AKeyOf255BytesOf0xFFIsGreaterThanEveryHeadword) {
  DictImage image(0x0100, 512, 300);
  const std::string top(255, '\xff');
  image.AddIndexEntry(0, "a");
  image.SetBlock(0, PackEntries({{"a", "1", ""}, {std::string(254, '\xff'), "2", ""}}));
  OpenedImage opened(image);
  EXPECT_TRUE(ListFrom(opened.dict, top, 3).empty());
  EXPECT_EQ(ListFrom(opened.dict, std::string(254, '\xff'), 3).size(), 1u);
}

// One to four letters of a, b and c: many words are equal or share a start.
std::string RandomWord(std::mt19937& random) {
  std::string w(1 + random() % 4, 'a');
  for (auto& ch : w) ch = static_cast<char>('a' + random() % 3);
  return w;
}

// Random dictionaries with many equal headwords, looked up cold and with a
// saved cursor carried from key to key as incremental search does: both must
// give the sorted list's entries from the first headword not less than the key.
TEST(Lookup, AgreesWithASortedListForRandomKeysAndCarriedCursors) {
  std::mt19937 random(7);
  auto randomWord = [&] { return RandomWord(random); };
  for (int round = 0; round < 20; ++round) {
    std::vector<std::string> words(150);
    for (auto& w : words) w = randomWord();
    std::sort(words.begin(), words.end());
    DictImage image(0x0100, 48, 2000);
    std::vector<test::WordEntry> block;
    std::uint16_t number = 0;
    std::size_t used = 0;
    auto flush = [&] {
      image.AddIndexEntry(number, block.front().word);
      image.SetBlock(number, PackEntries(block));
      number = static_cast<std::uint16_t>(number + 2);  // leave gaps between block numbers
      block.clear();
      used = 0;
    };
    for (const auto& w : words) {
      const std::size_t size = 2 * w.size() + 6;  // the entry without prefix compression
      if (!block.empty() && used + size + 2 > 48) flush();
      block.push_back({w, "t" + w, ""});
      used += size;
    }
    flush();
    OpenedImage opened(image);
    BlockCursor carried;
    std::string incremental;
    for (int k = 0; k < 200; ++k) {
      // Mostly growing keys, as typing gives, with jumps now and then.
      if (random() % 5 == 0 || incremental.size() > 4) incremental.clear();
      incremental += static_cast<char>('a' + random() % 4);
      for (const std::string& key : {incremental, randomWord()}) {
        const auto from = std::lower_bound(words.begin(), words.end(), key);
        const Words expected(from, std::min(from + 5, words.end()));
        EXPECT_EQ(ListFrom(opened.dict, key, 5), expected) << key;
        EXPECT_EQ(ListFrom(opened.dict, key, 5, carried), expected) << key << " carried";
      }
    }
  }
}

// A damaged block whose headwords are out of order: a cold look-up stops at
// the first entry from the block's start that is not below the key.
TEST(Lookup, StopsAtTheFirstEntryNotBelowTheKeyInAnUnsortedBlock) {
  std::mt19937 random(11);
  auto randomWord = [&] { return RandomWord(random); };
  for (int round = 0; round < 30; ++round) {
    std::vector<test::WordEntry> block;
    for (int i = 0; i < 12; ++i) block.push_back({randomWord(), "t", ""});
    DictImage image(0x0100, 256, 32);
    image.AddIndexEntry(0, "a");  // an empty one would end the index
    image.SetBlock(0, PackEntries(block));
    for (int k = 0; k < 10; ++k) {
      const std::string key = randomWord();
      OpenedImage opened(image);  // a working cursor from no look-up before
      Words expected;
      for (std::size_t i = 0; i < block.size(); ++i) {
        if (block[i].word >= key) {
          expected.push_back(block[i].word);
          if (i + 1 < block.size()) expected.push_back(block[i + 1].word);
          break;
        }
      }
      EXPECT_EQ(ListFrom(opened.dict, key, 2), expected) << key;
    }
  }
}

// Where a plain walk from the block's start stops for key: the first entry
// whose headword is not below key, or the end of the block's sound entries.
struct PlainStop {
  std::string word;  // 255 bytes of 0xFF at the end
  std::string previous;
  std::uint16_t entryPos = 1;
  std::uint16_t entryLength = 0;
};

PlainStop PlainWalk(const std::string& block, const std::string& key) {
  PlainStop stop;
  std::string previous;
  std::size_t p = 0;  // from 0, as the bytes lie
  for (;;) {
    stop.entryPos = static_cast<std::uint16_t>(p + 1);
    stop.previous = previous;
    stop.word = std::string(255, '\xff');
    stop.entryLength = 0;
    if (p + 2 > block.size()) return stop;
    const std::size_t length = static_cast<std::uint8_t>(block[p]) | static_cast<std::uint8_t>(block[p + 1]) << 8;
    if (length == 0 || p + 3 + length > block.size()) return stop;
    const std::size_t zero = block.find('\0', p + 3);
    if (zero == std::string::npos || zero - (p + 3) + 2 > length) return stop;
    const std::size_t prefix = std::min<std::size_t>(static_cast<std::uint8_t>(block[p + 2]), previous.size());
    const std::string word = (previous.substr(0, prefix) + block.substr(p + 3, zero - (p + 3))).substr(0, 255);
    if (word >= key) {
      stop.word = word;
      stop.entryLength = static_cast<std::uint16_t>(length);
      return stop;
    }
    previous = word;
    p += 3 + length;
  }
}

// Raw entries with shared starts, prefix lengths that take less than the
// words share or more than the word before holds, words cut at 255 bytes,
// in order or not, and now and then a damaged entry at the end.
std::string RandomBlock(std::mt19937& random, bool sorted) {
  std::vector<std::string> words(2 + random() % 14);
  for (auto& w : words) w = random() % 9 == 0 ? std::string(100 + random() % 200, 'b') : RandomWord(random);
  if (sorted) std::sort(words.begin(), words.end());
  std::string block;
  std::string previous;
  for (const std::string& word : words) {
    std::size_t shared = 0;
    while (shared < previous.size() && shared < word.size() && previous[shared] == word[shared]) ++shared;
    std::size_t prefix = shared;
    if (random() % 4 == 0) prefix = random() % (shared + 1);  // takes less than shared
    std::string suffix = word.substr(std::min(prefix, word.size()));
    if (!sorted && random() % 5 == 0) prefix = previous.size() + random() % 3;  // more than the word before has
    const std::string cut = (previous.substr(0, std::min(prefix, previous.size())) + suffix).substr(0, 255);
    block += test::RawEntry(static_cast<std::uint8_t>(prefix), suffix, 0x80, "t");
    previous = cut;
  }
  switch (random() % 4) {
    case 0:  // an entry that runs past the block's end
      block += std::string("\xf0\x03\x00zz\x00", 6);
      break;
    case 1:  // a suffix with no zero inside its entry
      block += std::string("\x03\x00\x00zzz", 6);
      break;
    default:
      block += std::string(2, '\0');
  }
  return block;
}

// The walk through a block keeps one headword, takes the bytes it shares
// with the key from the key and skips comparisons the shared starts decide;
// the cursor it leaves must be the plain walk's.
TEST(Lookup, LeavesTheCursorWhereAPlainWalkFromTheBlockStartStops) {
  std::mt19937 random(23);
  for (int round = 0; round < 60; ++round) {
    const bool sorted = round % 2 == 0;
    const std::string bytes = RandomBlock(random, sorted);
    DictImage image(0x0100, 4096, 32);
    image.AddIndexEntry(0, "a");
    image.SetBlock(0, bytes);
    const std::string block = bytes.size() < 4096 ? bytes + std::string(4096 - bytes.size(), '\0') : bytes;
    OpenedImage opened(image);
    Dictionary& d = opened.dict;
    std::vector<std::string> keys;
    for (int k = 0; k < 12; ++k)
      keys.push_back(random() % 6 == 0 ? std::string(random() % 250, 'b') : RandomWord(random));
    // Sorted blocks: rising keys continue from where the last look-up stood.
    if (sorted) std::sort(keys.begin(), keys.end());
    BlockCursor reader;
    for (const std::string& key : keys) {
      Dictionary::InitCursor(reader.Mark);
      if (!sorted) d.Lookup(Text(""), reader);  // back to the block's start
      d.Lookup(Text(key), reader);
      const PlainStop want = PlainWalk(block, key);
      const EntryCursor& c = reader.At;
      const EntryCursor& saved = reader.Mark;
      EXPECT_EQ(c.Word.str(), want.word) << key << " round " << round;
      EXPECT_EQ(c.PrevWord.str(), want.previous) << key << " round " << round;
      EXPECT_EQ(c.EntryPos, want.entryPos) << key << " round " << round;
      EXPECT_EQ(c.EntryLength, want.entryLength) << key << " round " << round;
      EXPECT_EQ(saved.Word, c.Word);
      EXPECT_EQ(saved.PrevWord, c.PrevWord);
      EXPECT_EQ(saved.EntryPos, c.EntryPos);
    }
  }
}

TEST(FindIndexSlot, IsStrictOnTheLeftFromEveryStart) {
  DictImage image(0x0100, 64, 64);
  for (const char* w : {"b", "d", "d", "f"}) image.AddIndexEntry(0, w);
  OpenedImage opened(image);
  struct Case {
    std::string key;
    std::uint16_t slot;
  } cases[] = {{"", 1},   {"a", 1}, {"b", 1}, {"c", 1}, {"d", 1},
               {"da", 3}, {"e", 3}, {"f", 3}, {"g", 4}, {std::string(255, '\xff'), 4}};
  const UntimedHold hold(opened.dict.Lock());
  for (const auto& c : cases)
    for (std::uint16_t start = 0; start <= 6; ++start)
      EXPECT_EQ(opened.dict.FindIndexSlot(Text(c.key), start), c.slot) << c.key << " from " << start;
}

TEST(FindIndexSlot, EndsOnAnUnsortedIndex) {
  DictImage image(0x0100, 64, 128);
  for (const char* w : {"m", "c", "z", "a", "q", "b", "b", "y"}) image.AddIndexEntry(0, w);
  OpenedImage opened(image);
  const UntimedHold hold(opened.dict.Lock());
  for (const char* key : {"", "a", "b", "n", "zz", "c"}) {
    for (std::uint16_t start = 0; start <= 9; ++start) {
      const std::uint16_t slot = opened.dict.FindIndexSlot(Text(key), start);
      EXPECT_GE(slot, 1);
      EXPECT_LE(slot, 8);
    }
  }
}

TEST(Next, StopsAtAnEmptyBlockBetweenTwoFullOnes) {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "a");
  image.AddIndexEntry(1, "b");
  image.AddIndexEntry(2, "c");
  image.SetBlock(0, PackEntries({{"a", "1", ""}}));
  image.SetBlock(1, std::string(2, '\0'));
  image.SetBlock(2, PackEntries({{"c", "3", ""}}));
  OpenedImage opened(image);
  EXPECT_EQ(ListFrom(opened.dict, "", 5), (Words{"a"}));
  EXPECT_EQ(ListFrom(opened.dict, "c", 5), (Words{"c"}));
}

TEST(Next, ReadsTheFirst255BytesOfALongTranslation) {
  DictImage image(0x0100, 512, 16);
  image.AddIndexEntry(0, "long");
  std::string body(300, 'x');
  body[254] = 'E';
  body[255] = 'F';
  image.SetBlock(0, test::RawEntry(0, "long", 0x80, body) + std::string(2, '\0'));
  OpenedImage opened(image);
  BlockCursor reader;
  ASSERT_TRUE(opened.dict.Lookup(Text("long"), reader));
  ResultEntry e;
  ASSERT_TRUE(opened.dict.Next(reader, e));
  EXPECT_EQ(e.Translation.size(), 255u);
  EXPECT_EQ(e.Translation[254], 'E');
}

TEST(FetchExample, ReadsTheExampleOfItsOwnBlockAndLeavesTheCursorAlone) {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "cat");
  image.AddIndexEntry(1, "dog");
  image.SetBlock(0, PackEntries({{"cat", "neko", "abc"}, {"cow", "ushi", ""}}));
  image.SetBlock(1, PackEntries({{"dog", "inu", ""}, {"duck", "ahiru", ""}}));
  OpenedImage opened(image);
  Dictionary& d = opened.dict;
  BlockCursor reader;
  ASSERT_TRUE(d.Lookup(Text("cat"), reader));
  ResultEntry cat;
  ASSERT_TRUE(d.Next(reader, cat));
  // length word, prefix, "cat", 0, attribute, "neko", 0: the type byte is at 14.
  EXPECT_EQ(cat.ExtType, 1);
  EXPECT_EQ(cat.ExtPos, 14);
  EXPECT_EQ(cat.Translation, Text("neko"));

  d.Lookup(Text("dog"), reader);
  ResultEntry dog;
  ASSERT_TRUE(d.Next(reader, dog));
  const EntryCursor before = reader.At;
  cat.Example = Text("stale");
  EXPECT_TRUE(d.FetchExample(reader, cat));  // block 0 while block 1 is loaded
  EXPECT_EQ(cat.Example, Text("abc"));
  EXPECT_EQ(reader.At.EntryPos, before.EntryPos);
  EXPECT_EQ(reader.At.Block, 1);
  ResultEntry duck;
  ASSERT_TRUE(d.Next(reader, duck));
  EXPECT_EQ(duck.Word, Text("duck"));
}

TEST(FetchExample, GivesNothingWhenTheFirstFieldIsNotText) {
  DictImage image(0x0100, 64, 16);
  image.AddIndexEntry(0, "bin");
  image.SetBlock(0, test::RawEntry(0, "bin", 0x90, std::string("t\0\x11zz\0\x80", 7)) + std::string(2, '\0'));
  OpenedImage opened(image);
  BlockCursor reader;
  ASSERT_TRUE(opened.dict.Lookup(Text("bin"), reader));
  ResultEntry e;
  ASSERT_TRUE(opened.dict.Next(reader, e));
  EXPECT_EQ(e.ExtType, 0x11);
  e.Example = Text("left over");
  opened.dict.FetchExample(e);
  EXPECT_TRUE(e.Example.empty());
}

TEST(SearchTranslations, PrependsEveryHitByteForByte) {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "cat");
  image.AddIndexEntry(1, "kitten");
  const std::string neko = "\x83\x6c\x83\x52";  // ネコ
  image.SetBlock(0, PackEntries({{"cat", neko, ""}, {"dog", "inu", ""}}));
  image.SetBlock(1, PackEntries({{"kitten", "ko" + neko, ""}}));
  OpenedImage opened(image);
  struct Case {
    std::string term;
    Words expected;
  } cases[] = {
      {neko, {"kitten", "cat"}},  // newest hit first
      {"\x6c\x83", {}},           // across a character boundary: no hit
      {"inu", {"dog"}},
      {"cat", {}},  // headwords are not searched
      {"", {}},
  };
  for (const auto& c : cases) {
    test::HitCollector hits;
    opened.dict.SearchTranslations(Text(c.term), hits, ScanPause::None);
    Words words;
    for (const auto& hit : hits) words.push_back(hit.word);
    EXPECT_EQ(words, c.expected) << c.term;
  }
}

}  // namespace
}  // namespace quildo
