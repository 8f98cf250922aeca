// The databases over dictionary files as a session asks them: definitions
// by the folded headword, the strategies' matches, split files as one
// database, files changed under a running catalogue, many threads at once.

#include "serve/dictionary_catalog.h"

#include <algorithm>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dict/builder.h"
#include "os/cp932.h"
#include "support/temp_dir.h"

namespace quildo::test {
namespace {

using serve::Definition;
using serve::DictionaryCatalog;
using serve::Strategy;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Utf8Entry {
  std::string Word;
  std::string Translation;
  std::string Example;
};

Text Cp932(const std::string& utf8) { return Text(os::Cp932FromUtf8(utf8).value()); }

// The file of entries, which are given in UTF-8 and in any order.
void WriteDictionary(const std::string& path, std::vector<Utf8Entry> entries) {
  std::vector<BuildEntry> built;
  for (const Utf8Entry& e : entries) built.push_back({Cp932(e.Word), Cp932(e.Translation), Cp932(e.Example)});
  std::stable_sort(built.begin(), built.end(),
                   [](const BuildEntry& a, const BuildEntry& b) { return a.Word < b.Word; });
  const BuildResult result = BuildDictionary(built);
  ASSERT_EQ(result.Failure, BuildFailure::None) << result.Message;
  WriteBytes(path, std::string(result.Bytes.begin(), result.Bytes.end()));
}

std::unique_ptr<DictionaryCatalog> Catalog(const std::vector<std::vector<std::string>>& databases) {
  std::vector<serve::DatabaseFiles> files;
  for (const std::vector<std::string>& paths : databases) {
    serve::DatabaseFiles database;
    database.Name = "db" + std::to_string(files.size() + 1);
    for (const std::string& path : paths) {
      auto dict = std::make_unique<Dictionary>();
      dict->Init(Text(path));
      database.Parts.push_back(std::move(dict));
    }
    files.push_back(std::move(database));
  }
  return std::make_unique<DictionaryCatalog>(std::move(files));
}

std::vector<std::string> Texts(const std::vector<Definition>& definitions) {
  std::vector<std::string> texts;
  for (const Definition& d : definitions) texts.push_back(d.Word + "|" + d.Text);
  return texts;
}

std::vector<std::string> Defined(const DictionaryCatalog& catalog, std::string_view word) {
  std::vector<Definition> found;
  catalog.Define(0, word, found);
  return Texts(found);
}

std::vector<std::string> Matched(const DictionaryCatalog& catalog, Strategy strategy, std::string_view word) {
  std::vector<std::string> found;
  EXPECT_TRUE(catalog.Match(0, strategy, word, found)) << word;
  return found;
}

class DictionaryCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDictionary(dir.File("words.dic"), {
                                               {"apple", "りんご", ""},
                                               {"Apple", "林檎（会社）", "Apple Inc."},
                                               {"APPLE", "大文字", ""},
                                               {"apply", "適用する", ""},
                                               {"bank", "銀行", ""},
                                               {"bank", "土手", ""},
                                               {"banks", "土手", ""},
                                               {"hot dog", "ホットドッグ", ""},
                                               {"dog days", "盛夏", ""},
                                               {"robert", "名前", ""},
                                               {"かな", "仮名", ""},
                                               {"漢字", "かんじ", ""},
                                           });
  }
  TempDir dir;
};

TEST_F(DictionaryCatalogTest, DefinesEveryEntryWhoseHeadwordFoldsToTheWord) {
  const auto catalog = Catalog({{dir.File("words.dic")}});
  const std::vector<std::string> apple = {"APPLE|APPLE\n大文字", "Apple|Apple\n林檎（会社）\nApple Inc.",
                                          "apple|apple\nりんご"};
  EXPECT_EQ(Defined(*catalog, "apple"), apple);
  EXPECT_EQ(Defined(*catalog, "ａｐｐｌｅ"), apple);  // full width
  EXPECT_THAT(Defined(*catalog, "カナ"), ElementsAre("かな|かな\n仮名"));
  EXPECT_THAT(Defined(*catalog, "ｶﾅ"), ElementsAre("かな|かな\n仮名"));
  EXPECT_THAT(Defined(*catalog, "漢字"), ElementsAre("漢字|漢字\nかんじ"));
  EXPECT_THAT(Defined(*catalog, "appl"), IsEmpty());
  EXPECT_THAT(Defined(*catalog, ""), IsEmpty());
  // No headword can hold these: a character CP932 has no place for, a word
  // longer than a headword, bytes that are not UTF-8.
  EXPECT_THAT(Defined(*catalog, "apple😀"), IsEmpty());
  EXPECT_THAT(Defined(*catalog, std::string(300, 'a')), IsEmpty());
  EXPECT_THAT(Defined(*catalog, "\xff\xfe"), IsEmpty());
}

struct MatchCase {
  Strategy Kind;
  std::string Word;
  std::vector<std::string> Expected;
};

TEST_F(DictionaryCatalogTest, MatchesByEachStrategyEachHeadwordOnce) {
  const auto catalog = Catalog({{dir.File("words.dic")}});
  const MatchCase cases[] = {
      {Strategy::Exact, "Apple", {"APPLE", "Apple", "apple"}},
      {Strategy::Exact, "appl", {}},
      {Strategy::Prefix, "app", {"APPLE", "Apple", "apple", "apply"}},
      {Strategy::Prefix, "ban", {"bank", "banks"}},
      {Strategy::Prefix, "カ", {"かな"}},
      {Strategy::NPrefix, "1#2#app", {"Apple", "apple"}},
      {Strategy::NPrefix, "0#5#ban", {"bank", "banks"}},
      {Strategy::NPrefix, "9#5#ban", {}},
      {Strategy::Substring, "og", {"dog days", "hot dog"}},
      {Strategy::Suffix, "KS", {"banks"}},
      {Strategy::Re, "^b.*s$", {"banks"}},
      {Strategy::Re, "^(ap){1}pl[ey]$", {"APPLE", "Apple", "apple", "apply"}},
      {Strategy::Re, "^[[:alpha:]]+ d[a-c]", {"dog days"}},
      {Strategy::Re, "^漢", {"漢字"}},
      {Strategy::Regexp, "^b\\(an\\)k$", {"bank"}},
      {Strategy::Regexp, "^hot (dog|cat)$", {}},  // ( | ) are themselves in a basic expression
      {Strategy::Regexp, "^ban\\{1\\}ks*$", {"bank", "banks"}},
      {Strategy::Soundex, "rupert", {"robert"}},
      {Strategy::Soundex, "123", {}},
      {Strategy::Lev, "aple", {"APPLE", "Apple", "apple"}},
      {Strategy::Lev, "bnak", {"bank"}},
      {Strategy::Lev, "bank", {"bank", "banks"}},
      {Strategy::Lev, "かん", {"かな"}},
      {Strategy::Word, "dog", {"dog days", "hot dog"}},
      {Strategy::First, "dog", {"dog days"}},
      {Strategy::Last, "DOG", {"hot dog"}},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(Matched(*catalog, c.Kind, c.Word), c.Expected) << static_cast<int>(c.Kind) << " " << c.Word;
  }
}

TEST_F(DictionaryCatalogTest, RefusesAPatternOrACountThatCannotBeRead) {
  const auto catalog = Catalog({{dir.File("words.dic")}});
  std::vector<std::string> out;
  EXPECT_FALSE(catalog->Match(0, Strategy::Re, "(unclosed", out));
  EXPECT_FALSE(catalog->Match(0, Strategy::Regexp, "[a-", out));
  EXPECT_FALSE(catalog->Match(0, Strategy::NPrefix, "app", out));
  EXPECT_FALSE(catalog->Match(0, Strategy::NPrefix, "x#1#app", out));
  EXPECT_THAT(out, IsEmpty());
}

TEST_F(DictionaryCatalogTest, ReadsTheFilesOfADividedDictionaryAsOne) {
  WriteDictionary(dir.File("a.dic"), {{"alpha", "最初", ""}, {"beta", "一", ""}});
  WriteDictionary(dir.File("a-2.dic"), {{"beta", "二", ""}, {"gamma", "三", ""}});
  const auto catalog = Catalog({{dir.File("a.dic"), dir.File("a-2.dic")}});
  EXPECT_THAT(Defined(*catalog, "beta"), ElementsAre("beta|beta\n一", "beta|beta\n二"));
  EXPECT_THAT(Matched(*catalog, Strategy::Prefix, ""), ElementsAre("alpha", "beta", "gamma"));
  EXPECT_EQ(catalog->Information(0), "Database db1\n4 entries, 3 headwords");
}

TEST_F(DictionaryCatalogTest, FollowsAFileAnotherProgramReplaced) {
  const std::string path = dir.File("words.dic");
  const auto catalog = Catalog({{path}});
  ASSERT_THAT(Defined(*catalog, "cherry"), IsEmpty());
  WriteDictionary(path + ".new", {{"cherry", "さくらんぼ", ""}});
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  // The files are looked at a few times a second, not on every command.
  std::vector<std::string> found;
  for (int k = 0; k < 200 && found.empty(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    found = Defined(*catalog, "cherry");
  }
  EXPECT_THAT(found, ElementsAre("cherry|cherry\nさくらんぼ"));
  EXPECT_THAT(Matched(*catalog, Strategy::Prefix, "a"), IsEmpty());
}

TEST_F(DictionaryCatalogTest, ThreadsReadOneDictionaryAtOnce) {
  const auto catalog = Catalog({{dir.File("words.dic")}});
  const std::vector<std::string> bank = Defined(*catalog, "bank");
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 300; ++k) {
        if (Defined(*catalog, (k + t) % 2 == 0 ? "bank" : "BANK") != bank) ++wrong;
        if (Matched(*catalog, Strategy::Prefix, "ban").size() != 2) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace quildo::test
