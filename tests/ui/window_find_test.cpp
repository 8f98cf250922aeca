// The main window on Qt's offscreen platform, answering what the user
// meant: wildcards and regular expressions typed into the field, and the
// base form of a term that no headword begins with.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/dictionary_set.h"
#include "dict/builder.h"
#include "os/cp932.h"
#include "pm/application.h"
#include "pm/hooks.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "search/english_stemmer.h"
#include "support/english_data.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "window_layer.h"

namespace quildo::ui {
namespace {

using test::RunUntil;

using resources::GetText;
using resources::TextId;

// English forms are read once a process, on first use: the data of the
// tests' own is named before any window looks a word up.
class EnglishWindowLayer : public test::WindowLayer {
 protected:
  void Before() override {
    test::WriteEnglishData(english_.path());
    setenv("QUILDO_HUNSPELL_DIR", english_.path().c_str(), 1);
    setenv("QUILDO_WORDNET_DIR", english_.path().c_str(), 1);
  }

 private:
  test::TempDir english_;
};

[[maybe_unused]] ::testing::Environment* const layer = ::testing::AddGlobalTestEnvironment(new EnglishWindowLayer);

std::string Cp932(const std::string& utf8) { return os::Cp932FromUtf8(utf8).value(); }

std::string Filled(TextId id, const std::string& first, const std::string& second = "") {
  std::string text(GetText(id));
  if (const std::size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, second);
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, first);
  return text;
}

// A line of the list: the mark, the headword, a blank, the translation.
std::string Line(const std::string& word, const std::string& translation, bool marked = false) {
  return (marked ? "*" : " ") + word + " " + translation + "\r\n";
}

// Dictionary; run and go but no word that begins with running or went; 食べる with its
// reading; four headwords of the form ba?k.
const std::vector<std::pair<std::string, std::string>> kWords = {
    {"Dictionary", "word book"},
    {"back", "rear"},
    {"bake", "cook"},
    {"balk", "refuse"},
    {"bank", "shore"},
    {"banks", "shores"},
    {"bark", "bay"},
    {"go", "to move"},
    {"run", "to move fast"},
    {"runner", "one who runs"},
    {"食べる", "eat (たべる)"},
};

class WindowFind : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::SetMessageBoxHook([this](const pm::MessageBoxCall& call) {
      boxes.push_back(call);
      return pm::MBID_OK;
    });
    pm::SetDialogHook([this](std::uint16_t id, pm::HWND dialog) {
      if (answer) answer(id, dialog);
    });
    std::vector<BuildEntry> entries;
    for (const auto& [word, translation] : kWords)
      entries.push_back({Text(Cp932(word)), Text(Cp932(translation)), Text()});
    std::sort(entries.begin(), entries.end(), [](const BuildEntry& a, const BuildEntry& b) { return a.Word < b.Word; });
    const BuildResult built = BuildDictionary(entries, BuildOptions());
    ASSERT_EQ(built.Failure, BuildFailure::None) << built.Message;
    test::WriteBytes(dir.File("words.dic"), std::string(built.Bytes.begin(), built.Bytes.end()));
    settings.ConfigLoaded = true;
    settings.LexFile(1) = Text(dir.File("words.dic"));
    settings.LexCount = 1;
  }
  void TearDown() override { test::CloseWindow(window, set); }
  bool Open() {
    set.Open(settings);
    window = std::make_unique<MainWindow>(settings, set, preferences);
    const bool created = window->Create();
    QApplication::processEvents();
    return created;
  }
  pm::HWND Frame() const { return window->Handle(); }
  std::string Pane() const { return pm::WinQueryDlgItemText(Frame(), kResultPaneId, 65536); }
  // Looks the text up and waits for the pane to show expected.
  ::testing::AssertionResult LookUp(const std::string& text, const std::string& expected) {
    pm::WinSetDlgItemText(Frame(), kSearchFieldId, text);
    pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
    if (RunUntil([&] { return Pane() == expected; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text << " shows\n" << Pane() << "\ninstead of\n" << expected;
  }

  test::TempDir dir;
  app::Settings settings;
  app::DictionarySet set;
  app::PreferencesFile preferences;
  std::unique_ptr<MainWindow> window;
  std::vector<pm::MessageBoxCall> boxes;
  std::function<void(std::uint16_t, pm::HWND)> answer;
};

// The list holds as many as the pane shows; the line above it counts all.
TEST_F(WindowFind, AWildcardListsItsFirstMatchesAndSaysHowManyMatchedInAll) {
  settings.DispItems = 2;
  ASSERT_TRUE(Open());
  const std::string four = Filled(TextId::PatternCountNotice, "4") + "\r\n";
  EXPECT_TRUE(LookUp("ba*k", four + Line("back", "rear") + Line("balk", "refuse")));
  // Folded, as the folding setting is on.
  EXPECT_TRUE(LookUp("BA?K", four + Line("back", "rear") + Line("balk", "refuse")));
  EXPECT_TRUE(LookUp("*s", Filled(TextId::PatternCountNotice, "1") + "\r\n" + Line("banks", "shores")));
  // A star made literal is a term like any other.
  EXPECT_TRUE(
      LookUp("zz\\*", Filled(TextId::NotFoundNotice, "zz\\*") + "\r\n" + Line(Cp932("食べる"), Cp932("eat (たべる)"))));
}

// The search settings' box makes the field a regular expression; one that
// cannot be compiled says why and leaves the list as it was.
TEST_F(WindowFind, ARegexSaysWhyItIsBadAndKeepsTheList) {
  answer = [](std::uint16_t, pm::HWND dialog) {
    pm::WinSendDlgItemMsg(dialog, kRegexBoxId, pm::BM_SETCHECK, 1, 0);
    pm::WinSendMsg(dialog, pm::WM_COMMAND, pm::DID_OK, 0);
  };
  ASSERT_TRUE(Open());
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kSearchModeCommand, 0);
  ASSERT_TRUE(window->Workers().Regex());
  const std::string list = Line("bank", "shore") + Line("bark", "bay");
  ASSERT_TRUE(LookUp("^ba(n|r)k$", Filled(TextId::PatternCountNotice, "2") + "\r\n" + list));
  const std::string bad = Filled(TextId::BadPatternNotice, "");
  pm::WinSetDlgItemText(Frame(), kSearchFieldId, "ba(n");
  pm::WinSendMsg(Frame(), pm::WM_COMMAND, kActionButtonId, 0);
  ASSERT_TRUE(RunUntil([&] { return Pane().starts_with(bad); })) << Pane();
  const std::string shown = Pane();
  const std::size_t lineEnd = shown.find("\r\n");
  EXPECT_GT(lineEnd, bad.size()) << "no reason given: " << shown;
  EXPECT_EQ(shown.substr(lineEnd + 2), list);
}

// A base form that a dictionary holds answers in the term's place, its own
// entry first and marked; the line above says which form was used.
TEST_F(WindowFind, ATermNothingBeginsWithListsTheBaseFormItWasLookedUpAs) {
  settings.DispItems = 1;
  ASSERT_TRUE(Open());
  const struct {
    std::string Term, Form, Translation;
    bool NeedsStems;
  } cases[] = {
      {"running", "run", "to move fast", true},
      {"went", "go", "to move", false},
      {"taberu", Cp932("食べる"), Cp932("eat (たべる)"), false},
  };
  for (const auto& c : cases) {
    if (c.NeedsStems && !search::StemmerBuiltIn()) continue;
    EXPECT_TRUE(
        LookUp(c.Term, Filled(TextId::BaseFormNotice, c.Term, c.Form) + "\r\n" + Line(c.Form, c.Translation, true)));
  }
  // Without a base form, it stays not found.
  EXPECT_TRUE(LookUp(
      "runningx", Filled(TextId::NotFoundNotice, "runningx") + "\r\n" + Line(Cp932("食べる"), Cp932("eat (たべる)"))));
}

// Without a base form, the headwords spelt nearly as the term are listed,
// nearest first, under a line that says they are suggestions.
TEST_F(WindowFind, AMisspellingListsTheHeadwordsNearItAsSuggestions) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(RunUntil([&] { return window->Workers().SuggestionsReady(); }));
  EXPECT_TRUE(LookUp("dictionnary",
                     Filled(TextId::SuggestionsNotice, "dictionnary") + "\r\n" + Line("Dictionary", "word book")));
  EXPECT_TRUE(LookUp("bnak", Filled(TextId::SuggestionsNotice, "bnak") + "\r\n" + Line("bank", "shore") +
                                 Line("back", "rear") + Line("bake", "cook") + Line("balk", "refuse") +
                                 Line("banks", "shores")));
}

}  // namespace
}  // namespace quildo::ui
