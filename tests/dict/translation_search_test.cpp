// The translation scan against a model of it: every entry in index order,
// in front of the hits before, when its translation holds the term.

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dict/builder.h"
#include "dict/dictionary.h"
#include "dict/entry_reader.h"
#include "dict/term_finder.h"
#include "dict_fixture.h"
#include "support/cp932_holds.h"
#include "support/hit_collector.h"

namespace quildo {
namespace {

using test::DictImage;
using test::OpenedImage;
using test::PackEntries;

struct Hit {
  std::string word;
  std::string translation;
  bool operator==(const Hit&) const = default;
};
using Hits = std::vector<Hit>;

Hits Scanned(Dictionary& dict, const std::string& term, TermMatch match = TermMatch::Anywhere) {
  test::HitCollector hits;
  EXPECT_TRUE(dict.SearchTranslations(Text(term), hits, ScanPause::None, match));
  Hits out;
  for (const test::CollectedHit& hit : hits) out.push_back({hit.word, hit.translation});
  return out;
}

// The entries as iteration reads them, each translation searched on its own.
Hits Modelled(Dictionary& dict, const std::string& term, TermMatch match = TermMatch::Anywhere) {
  Hits out;
  if (term.empty()) return out;
  EntryReader entries(dict, LowestWord());
  ResultEntry e;
  while (entries.Next(e)) {
    if (test::HoldsTerm(e.Translation.view(), term, match == TermMatch::WholeWord)) {
      out.push_back(Hit{e.Word.str(), e.Translation.str()});
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::string RandomText(std::mt19937& random, std::size_t maxLength) {
  // Few letters, so that terms occur often and across fields.
  std::uniform_int_distribution<std::size_t> length(1, maxLength);
  std::uniform_int_distribution<int> letter(0, 3);
  std::string text(length(random), 'a');
  for (char& c : text) c = static_cast<char>("abc\x83"[letter(random)]);
  return text;
}

TEST(TranslationScan, FindsWhatTheEntryByEntryModelFinds) {
  std::mt19937 random(15);
  for (const std::size_t blockSize : {32u, 64u, 256u, 1024u, 8192u}) {
    for (int round = 0; round < 4; ++round) {
      std::vector<BuildEntry> entries;
      std::set<std::string> words;
      // 8192-byte blocks: enough entries for more than one read.
      const std::size_t count = blockSize == 8192 ? 4000 : 300;
      while (words.size() < count) words.insert(RandomText(random, 12));
      for (const std::string& word : words) {
        const std::string example = blockSize > 32 && random() % 3 == 0 ? RandomText(random, 10) : "";
        entries.push_back(
            {Text(word), Text(RandomText(random, blockSize >= 256 ? 120 : blockSize / 4)), Text(example)});
      }
      BuildOptions options;
      options.BlockSize = blockSize;
      const BuildResult built = BuildDictionary(entries, options);
      ASSERT_TRUE(built.Ok()) << blockSize;
      std::string bytes(built.Bytes.begin(), built.Bytes.end());
      // Every other round the file is cut inside a block: the blocks that
      // are whole are still scanned.
      if (round % 2 == 1) bytes.resize(bytes.size() - blockSize * 3 / 2);
      OpenedImage opened(bytes);
      ASSERT_TRUE(opened.dict.Status().Ok());
      for (int t = 0; t < 40; ++t) {
        const std::string term = RandomText(random, t < 30 ? 3 : 8);
        for (const TermMatch match : {TermMatch::Anywhere, TermMatch::WholeWord}) {
          EXPECT_EQ(Scanned(opened.dict, term, match), Modelled(opened.dict, term, match))
              << blockSize << " " << term << " " << static_cast<int>(match);
        }
      }
    }
  }
}

// Terms that stand in the file, but not inside one translation.
TEST(TranslationScan, FindsNothingOutsideATranslation) {
  DictImage image(0x0100, 64, 32);
  image.AddIndexEntry(0, "cat");
  image.AddIndexEntry(1, "kitten");
  image.AddIndexEntry(3, "mouse");  // the index skips block 2
  image.SetBlock(0, PackEntries({{"cat", "neko", "meow"}, {"dog", "inu", ""}}));
  image.SetBlock(1, PackEntries({{"kitten", "koneko", ""}}));
  image.SetBlock(2, PackEntries({{"free", "zzz", ""}}));
  image.SetBlock(3, PackEntries({{"mouse", "nezumi", ""}}));
  OpenedImage opened(image);
  struct Case {
    std::string term;
    Hits expected;
  } cases[] = {
      {"meow", {}},                        // an example only
      {"dog", {}},                         // a headword only
      {std::string("ko\0\x01me", 6), {}},  // a translation and the example after it
      {std::string("u\0\0", 3), {}},       // a translation and the block's end mark
      {std::string("\0\0\x0e\0", 4), {}},  // across the boundary of blocks 0 and 1
      {"zzz", {}},                         // a block the index does not name
      {"neko", {{"kitten", "koneko"}, {"cat", "neko"}}},
      {"nezumi", {{"mouse", "nezumi"}}},
      {"o", {{"kitten", "koneko"}, {"cat", "neko"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scanned(opened.dict, c.term), c.expected) << c.term;
    EXPECT_EQ(Modelled(opened.dict, c.term), c.expected) << c.term;
  }
}

// A translation stored longer than a Text is searched as far as a Text holds it.
TEST(TranslationScan, SearchesTheFirst255BytesOfALongTranslation) {
  const std::string translation = std::string(254, 'x') + "yz";
  DictImage image(0x0100, 512, 32);
  image.AddIndexEntry(0, "long");
  image.SetBlock(0, test::RawEntry(0, "long", 0x80, translation) + std::string(2, '\0'));
  OpenedImage opened(image);
  EXPECT_EQ(Scanned(opened.dict, "xy").size(), 1u);
  EXPECT_TRUE(Scanned(opened.dict, "yz").empty());
}

std::string Hex(const std::string& bytes) {
  std::string hex;
  for (const char c : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X ", static_cast<unsigned char>(c));
    hex += two;
  }
  return hex;
}

// A term counts only where it starts on a character of the translation:
// a trail byte can be any of 0x40..0xFC, so ASCII and the lead bytes of
// double-byte terms stand inside many Japanese characters.
TEST(TranslationScan, FindsATermOnlyWhereACharacterStarts) {
  const std::string a = "\x83\x41";     // ア, whose trail byte is "A"
  const std::string so = "\x83\x5C";    // ソ, whose trail byte is "\\"
  const std::string kana = "\xB1";      // half-width ｱ, one byte
  const std::string hira = "\x82\xA0";  // あ
  struct Case {
    std::string translation;
    std::string term;
    bool hit;
  } cases[] = {
      {a + "\x83\x57" + a, "A", false},                // アジア
      {so + "\x83\x62\x83\x4E\x83\x58", "\\", false},  // ソックス
      {"Asia", "A", true},                             // at the start
      {a + "A", "A", true},                            // after a double-byte character
      {kana + "A", "A", true},                         // after a half-width kana
      {kana + a, a, true},                             // a kana takes one byte
      {a + "A" + a, "A", true},                        // the second place is a character
      {a + "A" + a, "A" + std::string("\x83"), true},
      {"\x83\x83\x83\x83\x41", "\x83\x41", false},  // 8383 8383 41: each place a trail
      {"\x83\x83\x83\x41", "\x83\x41", true},       // 8383 8341
      {hira + "\x83", "\xA0\x83", false},           // across two characters
  };
  for (const Case& c : cases) {
    DictImage image(0x0100, 64, 32);
    image.AddIndexEntry(0, "w");
    image.SetBlock(0, PackEntries({{"w", c.translation, ""}}));
    OpenedImage opened(image);
    EXPECT_EQ(Scanned(opened.dict, c.term).size(), c.hit ? 1u : 0u) << Hex(c.translation) << " " << c.term;
    EXPECT_EQ(test::HoldsTerm(c.translation, c.term), c.hit) << Hex(c.translation);
  }
}

TEST(TranslationScan, AWholeWordHasNoLetterOrDigitBesideItsOneByteEnds) {
  const std::string neko = "\x83\x6c\x83\x52";  // ネコ, its trail bytes "l" and "R"
  struct Case {
    std::string translation;
    std::string term;
    bool hit;
  } cases[] = {
      {"a cat.", "cat", true},
      {"concat", "cat", false},
      {"cats", "cat", false},
      {"cat1", "cat", false},
      {"2cat", "cat", false},
      {"cat", "cat", true},
      {neko + "cat" + neko, "cat", true},      // the bytes beside it are trail bytes
      {"x" + neko + "y", neko, true},          // a double-byte term needs nothing more
      {"ax" + neko + "y", "x" + neko, false},  // its one-byte start does
      {"concat cat", "cat", true},             // a later place that stands alone
  };
  for (const Case& c : cases) {
    DictImage image(0x0100, 64, 32);
    image.AddIndexEntry(0, "w");
    image.SetBlock(0, PackEntries({{"w", c.translation, ""}}));
    OpenedImage opened(image);
    EXPECT_EQ(Scanned(opened.dict, c.term, TermMatch::WholeWord).size(), c.hit ? 1u : 0u) << c.translation;
    EXPECT_EQ(Scanned(opened.dict, c.term).size(), 1u) << c.translation;
    EXPECT_EQ(test::HoldsTerm(c.translation, c.term, true), c.hit) << c.translation;
  }
}

// Takes so many hits, then only counts.
class TakesFirst final : public HitSink {
 public:
  explicit TakesFirst(std::size_t room) : room_(room) {}
  bool Take(std::string_view word, std::string_view /*translation*/) override {
    if (words.size() == room_) return false;
    words.emplace_back(word);
    return true;
  }
  void Skip(std::size_t hits) override { skipped += hits; }
  std::vector<std::string> words;
  std::size_t skipped = 0;

 private:
  std::size_t room_;
};

// The hits a full sink refuses are counted, in the block where it filled
// and in every block before.
TEST(TranslationScan, CountsTheHitsASinkHadNoRoomFor) {
  std::vector<BuildEntry> entries;
  for (int n = 0; n < 300; ++n) {
    const std::string word = "w" + std::to_string(1000 + n);
    entries.push_back({Text(word), Text(n % 3 == 0 ? "a hit" : "none"), Text()});
  }
  BuildOptions options;
  options.BlockSize = 64;
  const BuildResult built = BuildDictionary(entries, options);
  ASSERT_TRUE(built.Ok());
  OpenedImage opened(std::string(built.Bytes.begin(), built.Bytes.end()));
  for (const std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{200}}) {
    TakesFirst hits(room);
    EXPECT_TRUE(opened.dict.SearchTranslations(Text("hit"), hits, ScanPause::None));
    ASSERT_EQ(hits.words.size(), std::min<std::size_t>(room, 100)) << room;
    if (!hits.words.empty()) {
      EXPECT_EQ(hits.words.front(), "w1297") << room;  // newest first
    }
    EXPECT_EQ(hits.skipped, 100 - hits.words.size()) << room;
  }
}

TEST(TermFinder, FindsTheFirstPlaceAtEveryOffset) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const std::string haystack = RandomText(random, 200);  // past both vector widths
    const std::string term = RandomText(random, round % 5 + 1);
    const TermFinder finder{Text(term)};
    const auto* data = reinterpret_cast<const std::uint8_t*>(haystack.data());
    const std::uint8_t* found = finder.Find(data, haystack.size());
    const std::size_t expected = haystack.find(term);
    if (expected == std::string::npos) {
      EXPECT_EQ(found, nullptr) << haystack << " " << term;
    } else {
      EXPECT_EQ(found, data + expected) << haystack << " " << term;
    }
  }
  EXPECT_EQ(TermFinder(Text()).Find(reinterpret_cast<const std::uint8_t*>("abc"), 3), nullptr);
}

}  // namespace
}  // namespace quildo
