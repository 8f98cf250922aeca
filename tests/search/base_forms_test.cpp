// Base forms of what users type: romaji as kana, Japanese endings undone,
// English inflections on data written by the test, and the first form a
// dictionary holds as a headword.

#include "search/base_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "os/cp932.h"
#include "search/deinflect.h"
#include "search/english_forms.h"
#include "search/romaji.h"
#include "search/search_fixture.h"
#include "support/english_data.h"
#include "support/temp_dir.h"

namespace quildo::search {
namespace {

std::string Cp932(const std::string& utf8) { return os::Cp932FromUtf8(utf8).value(); }

struct RomajiCase {
  std::string Romaji;
  std::optional<std::string> Kana;
};

TEST(Romaji, ReadsHepburnAndKunreiAsHiragana) {
  const RomajiCase cases[] = {
      {"taberu", "たべる"},      {"shinbun", "しんぶん"},      {"shimbun", "しんぶん"}, {"sinbun", "しんぶん"},
      {"kko", "っこ"},           {"matcha", "まっちゃ"},       {"tsukue", "つくえ"},    {"tukue", "つくえ"},
      {"kon'ya", "こんや"},      {"konnichiha", "こんにちは"}, {"honn", "ほん"},        {"hon", "ほん"},
      {"jisho", "じしょ"},       {"zisyo", "じしょ"},          {"ra-men", "らーめん"},  {"fuji", "ふじ"},
      {"running", std::nullopt}, {"xyz", std::nullopt},        {"", std::nullopt},      {"kq", std::nullopt},
  };
  for (const RomajiCase& c : cases) EXPECT_EQ(HiraganaOfRomaji(c.Romaji), c.Kana) << c.Romaji;
}

TEST(Romaji, KatakanaOfHiraganaKeepsWhatIsNoHiragana) {
  EXPECT_EQ(KatakanaOfHiragana("らーめん"), "ラーメン");
  EXPECT_EQ(KatakanaOfHiragana("ぁa食ゖ"), "ァa食ヶ");
}

struct DeinflectCase {
  std::string Word;
  std::string Base;
};

TEST(Deinflect, UndoesVerbAndAdjectiveEndings) {
  const DeinflectCase cases[] = {
      {"食べました", "食べる"},   {"食べませんでした", "食べる"},
      {"食べなかった", "食べる"}, {"食べたくなかった", "食べる"},
      {"食べています", "食べる"}, {"見られる", "見る"},
      {"高かった", "高い"},       {"高くない", "高い"},
      {"高くて", "高い"},         {"行って", "行く"},
      {"読まない", "読む"},       {"書きます", "書く"},
      {"書ける", "書く"},         {"泳いだ", "泳ぐ"},
      {"話した", "話す"},         {"待って", "待つ"},
      {"死んだ", "死ぬ"},         {"遊んで", "遊ぶ"},
      {"買った", "買う"},         {"勉強しました", "勉強する"},
      {"勉強しました", "勉強"},   {"きました", "くる"},
      {"こない", "くる"},         {"来ました", "来る"},
  };
  for (const DeinflectCase& c : cases) {
    const std::vector<std::string> forms = DeinflectionsOf(c.Word);
    EXPECT_NE(std::find(forms.begin(), forms.end(), c.Base), forms.end()) << c.Word << " -> " << c.Base;
  }
}

TEST(Deinflect, TriesTheLongestEndingFirst) {
  EXPECT_EQ(DeinflectionsOf("食べました").front(), "食べる");  // not 食べます by した→す
  EXPECT_EQ(DeinflectionsOf("高かった").front(), "高い");      // not 高かう by った→う
}

TEST(Deinflect, NeverGivesTheWordItselfOrNothing) {
  for (const std::string word : {"する", "た", "食べる", "run"}) {
    const std::vector<std::string> forms = DeinflectionsOf(word);
    EXPECT_EQ(std::find(forms.begin(), forms.end(), word), forms.end()) << word;
    EXPECT_EQ(std::find(forms.begin(), forms.end(), ""), forms.end()) << word;
  }
  EXPECT_TRUE(DeinflectionsOf("run").empty());
}

class EnglishData : public ::testing::Test {
 protected:
  EnglishData() { test::WriteEnglishData(dir_.path()); }
  EnglishDataFolders Folders() const { return {dir_.path(), dir_.path()}; }

 private:
  test::TempDir dir_;
};

struct EnglishCase {
  std::string Word;
  std::vector<std::string> Bases;
};

TEST_F(EnglishData, GivesRegularAndIrregularBaseForms) {
  const EnglishForms english(Folders());
  ASSERT_EQ(english.HasStems(), StemmerBuiltIn());
  const EnglishCase cases[] = {
      {"went", {"go"}},     {"mice", {"mouse"}},    {"better", {"good", "well"}},
      {"running", {"run"}}, {"studies", {"study"}}, {"baked", {"bake"}},
      {"walk", {}},         {"xyzzy", {}},
  };
  for (const EnglishCase& c : cases) {
    if (!english.HasStems() && c.Word != "went" && c.Word != "mice" && c.Word != "better") continue;
    EXPECT_EQ(english.BaseFormsOf(c.Word), c.Bases) << c.Word;
  }
}

TEST_F(EnglishData, MissingFilesLeaveTheirPartOut) {
  const test::TempDir empty;
  const EnglishForms english({empty.path(), empty.path()});
  EXPECT_FALSE(english.HasStems());
  EXPECT_FALSE(english.HasExceptions());
  EXPECT_TRUE(english.BaseFormsOf("went").empty());
}

TEST(EnglishDebianData, GivesBaseFormsOfCommonWords) {
  const EnglishDataFolders debian{"/usr/share/hunspell", "/usr/share/wordnet"};
  if (!std::filesystem::exists(debian.Hunspell + "/en_US.dic") ||
      !std::filesystem::exists(debian.WordNet + "/verb.exc"))
    GTEST_SKIP() << "hunspell-en-us or wordnet-base is not installed";
  if (!StemmerBuiltIn()) GTEST_SKIP() << "built without Hunspell";
  const EnglishForms english(debian);
  ASSERT_TRUE(english.HasStems());
  const EnglishCase cases[] = {{"running", {"run"}}, {"studies", {"study"}}, {"went", {"go"}}, {"mice", {"mouse"}}};
  for (const EnglishCase& c : cases) {
    const std::vector<std::string> forms = english.BaseFormsOf(c.Word);
    EXPECT_NE(std::find(forms.begin(), forms.end(), c.Bases.front()), forms.end()) << c.Word;
  }
}

class FindBaseFormTest : public EnglishData {
 protected:
  FindBaseFormTest() {
    files_.Add({{"go", "to move"}, {"mouse", "small animal"}, {"run", "to move fast"}, {"study", "to learn"}});
    std::vector<test::Pair> japanese;
    for (const auto& [word, translation] : std::vector<std::pair<std::string, std::string>>{
             {"しんぶん", "newspaper"},
             {"ラーメン", "noodles"},
             {"勉強", "べんきょう study"},
             {"高い", "たかい high"},
             {"食べる", "eat (たべる)"},
             {"食べ物", "たべもの food"},
         }) {
      japanese.push_back({Cp932(word), Cp932(translation)});
    }
    std::sort(japanese.begin(), japanese.end(),
              [](const test::Pair& a, const test::Pair& b) { return a.word < b.word; });
    files_.Add(japanese);
  }
  std::optional<BaseFormHit> Find(const std::string& utf8) const {
    return FindBaseForm(Text(Cp932(utf8)), files_.slots, english_);
  }

 private:
  test::SlotFiles files_;
  EnglishForms english_{Folders()};
};

struct FindCase {
  std::string Term;
  std::optional<std::string> Form;
  BaseFormSource Source = BaseFormSource::English;
  bool NeedsStems = false;
};

TEST_F(FindBaseFormTest, FindsTheFirstBaseFormHeldAsAHeadword) {
  const FindCase cases[] = {
      {"running", "run", BaseFormSource::English, true},
      {"Studies", "study", BaseFormSource::English, true},
      {"went", "go", BaseFormSource::English},
      {"shimbun", "しんぶん", BaseFormSource::Kana},
      {"ra-men", "ラーメン", BaseFormSource::Kana},
      {"高かった", "高い", BaseFormSource::Kana},
      {"勉強しました", "勉強", BaseFormSource::Kana},
      {"taberu", "食べる", BaseFormSource::Reading},
      {"tabemashita", "食べる", BaseFormSource::Reading},
      {"takakatta", "高い", BaseFormSource::Reading},
      // Base forms that no dictionary holds, a base form, a non-word.
      {"walking", std::nullopt},
      {"run", std::nullopt},
      {"xyzzy", std::nullopt},
      // たべ is only part of the readings たべる and たべもの.
      {"tabe", std::nullopt},
  };
  for (const FindCase& c : cases) {
    if (c.NeedsStems && !StemmerBuiltIn()) continue;
    const std::optional<BaseFormHit> hit = Find(c.Term);
    ASSERT_EQ(hit.has_value(), c.Form.has_value()) << c.Term;
    if (!hit) continue;
    EXPECT_EQ(hit->Form.str(), Cp932(*c.Form)) << c.Term;
    EXPECT_EQ(hit->Source, c.Source) << c.Term;
  }
}

TEST(NothingBeginsWith, OnlyAListWithoutTheTermFolded) {
  ResultList list;
  list.Count = 2;
  list.Entries[1].Word = Text("Running");
  list.Entries[2].Word = Text("run");
  EXPECT_FALSE(NothingBeginsWith(list, Text("runn")));
  EXPECT_FALSE(NothingBeginsWith(list, Text("RUN")));
  EXPECT_TRUE(NothingBeginsWith(list, Text("runs")));
  list.Count = 0;
  EXPECT_TRUE(NothingBeginsWith(list, Text("run")));
}

}  // namespace
}  // namespace quildo::search
