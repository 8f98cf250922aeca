// The translation scan against a model of it: every entry in index order,
// in front of the hits before, when its translation holds the term.

#include <algorithm>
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

Hits Scanned(Dictionary& dict, const std::string& term) {
  test::HitCollector hits;
  EXPECT_TRUE(dict.SearchTranslations(Text(term), hits, ScanPause::None));
  Hits out;
  for (const test::CollectedHit& hit : hits) out.push_back({hit.word, hit.translation});
  return out;
}

// The entries as iteration reads them, each translation searched on its own.
Hits Modelled(Dictionary& dict, const std::string& term) {
  Hits out;
  if (term.empty()) return out;
  EntryReader entries(dict, LowestWord());
  ResultEntry e;
  while (entries.Next(e)) {
    if (e.Translation.view().find(term) != std::string_view::npos) {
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
        EXPECT_EQ(Scanned(opened.dict, term), Modelled(opened.dict, term)) << blockSize << " " << term;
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
