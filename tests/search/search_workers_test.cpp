// The protocol between the main window and the search workers, with a test
// window in place of the real one.

#include <gtest/gtest.h>

#include <optional>

#include "fake_search_window.h"
#include "os/thread_priority.h"
#include "search/search_workers.h"
#include "search_fixture.h"

namespace quildo::test {
namespace {

using search::SearchWorkers;
using search::WM_LOOKUPDONE;
using search::WM_TRANSLATIONDONE;

class Workers : public ::testing::Test {
 protected:
  void Open() {
    workers = std::make_unique<SearchWorkers>(files.slots, window, [this] { return dispItems; });
  }
  // Starts a look-up of term and waits for it to end.
  std::optional<PostedMessage> LookUp(const std::string& term) {
    window.field = Text(term);
    workers->StartLookup();
    workers->WaitForWorkers();
    return window.Next(std::chrono::milliseconds(0));
  }
  std::string ShownText() const { return workers->LatestLookup()->ListText; }

  SlotFiles files;
  FakeSearchWindow window;
  std::uint8_t dispItems = 3;
  std::unique_ptr<SearchWorkers> workers;
};

TEST_F(Workers, PostsTheListTextUnlessNothingNewIsShown) {
  files.Add({{"apple", "ringo"}, {"apply", "tekiyou"}, {"banana", "banana"}});
  Open();
  const std::optional<PostedMessage> first = LookUp("ap");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, WM_LOOKUPDONE);
  EXPECT_EQ(ShownText(), " apple ringo\r\n apply tekiyou\r\n banana banana\r\n");
  EXPECT_EQ(first->mp1, ShownText().size());
  // The same first headword, not the term: the pane keeps its text.
  EXPECT_FALSE(LookUp("apa"));
  // The first headword is the term: shown again, marked.
  ASSERT_TRUE(LookUp("apple"));
  EXPECT_EQ(ShownText().substr(0, 13), "*apple ringo\r");
  ASSERT_TRUE(LookUp("apple"));  // skipped, yet shown again
  // Nothing follows: nothing posted, the last text stays published.
  EXPECT_FALSE(LookUp("zebra"));
  EXPECT_EQ(workers->LatestLookup()->Term, Text("apple"));
}

// Every look-up answers with its term and first headword, published or not,
// and with the folding it ran with.
TEST_F(Workers, EveryLookUpAnswersWithItsTermAndFirstHeadword) {
  files.Add({{"apple", "ringo"}, {"banana", "banana"}});
  Open();
  struct AnswerCase {
    const char* term;
    bool folding;
    const char* firstWord;
  };
  const AnswerCase cases[] = {{"ap", false, "apple"}, {"apz", true, "banana"}, {"zebra", true, ""}};
  int answers = 0;
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.term);
    workers->SetFolding(c.folding);
    LookUp(c.term);
    EXPECT_EQ(window.answers.load(), ++answers);
    const search::LookupAnswer answer = workers->LatestAnswer();
    EXPECT_EQ(answer.Term, Text(c.term));
    EXPECT_EQ(answer.FirstWord, Text(c.firstWord));
    EXPECT_EQ(answer.Folded, c.folding);
  }
}

// A look-up asked for while one runs is put off and retried by the timer.
TEST_F(Workers, APutOffLookUpIsRetriedAndServed) {
  files.Add({{"cat", "neko"}, {"dog", "inu"}});
  Open();
  std::unique_lock<os::RecursiveTimedMutex> held(files.slots[1].Lock());
  window.field = Text("c");
  workers->StartLookup();
  EXPECT_TRUE(workers->LookupBusy());
  window.field = Text("d");
  workers->StartLookup();
  EXPECT_EQ(workers->LookupRetries(), 1);
  EXPECT_TRUE(window.timerRunning);
  workers->RetryTick();  // still busy, another text: the count starts again
  EXPECT_EQ(workers->LookupRetries(), 1);
  held.unlock();
  ASSERT_TRUE(window.Next());  // the look-up of "c" ends
  while (workers->LookupBusy()) std::this_thread::yield();
  workers->RetryTick();  // serves "d"
  EXPECT_EQ(workers->LookupRetries(), 0);
  EXPECT_EQ(workers->LookupTerm(), Text("d"));
  ASSERT_TRUE(window.Next());
  EXPECT_EQ(workers->LatestLookup()->Term, Text("d"));
  workers->RetryTick();  // nothing pending: the timer stops
  EXPECT_FALSE(window.timerRunning);
  EXPECT_EQ(window.stuckReports, 0);
}

// A pattern's scan that the field has moved away from ends without an
// answer: the held lock keeps the scan from ending before the field moves.
TEST_F(Workers, AScanIsStoppedWhenTheFieldNoLongerHoldsItsPattern) {
  files.Add({{"apple", "ringo"}, {"apply", "tekiyou"}, {"banana", "banana"}});
  Open();
  std::unique_lock<os::RecursiveTimedMutex> held(files.slots[1].Lock());
  window.field = Text("ap*");
  workers->StartLookup();
  window.field = Text("ban");
  workers->StopStaleScan();
  held.unlock();
  workers->WaitForWorkers();
  EXPECT_EQ(window.answers.load(), 0);
  EXPECT_FALSE(window.Next(std::chrono::milliseconds(0)));
}

TEST_F(Workers, TheSameTermPutOffForTenTicksIsDroppedWithAMessage) {
  files.Add({{"cat", "neko"}});
  Open();
  std::unique_lock<os::RecursiveTimedMutex> held(files.slots[1].Lock());
  window.field = Text("cat");
  workers->StartLookup();
  workers->StartLookup();
  for (int tick = 1; tick < 10; ++tick) {
    workers->RetryTick();
    EXPECT_EQ(window.stuckReports, 0) << tick;
  }
  EXPECT_EQ(workers->LookupRetries(), 10);
  workers->RetryTick();
  EXPECT_EQ(window.stuckReports, 1);
  EXPECT_EQ(workers->LookupRetries(), 0);
  EXPECT_FALSE(window.timerRunning);
  held.unlock();
  workers->WaitForWorkers();
}

// Each dictionary puts its hits in front of those found before, so the last
// slot's come first, each dictionary's newest first.
TEST_F(Workers, TranslationHitsOfLaterSlotsComeFirst) {
  files.Add({{"bank", "ginkou 1"}, {"river", "kawa"}, {"shore", "kishi 1"}});
  files.Add({{"beach", "hama 2"}, {"coast", "kaigan 2"}});
  Open();
  workers->StartTranslation(Text(" "));
  const std::optional<PostedMessage> done = window.Next();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->id, WM_TRANSLATIONDONE);
  const std::string text = workers->TakeTranslationText();
  EXPECT_EQ(text, "coast kaigan 2\r\nbeach hama 2\r\nshore kishi 1\r\nbank ginkou 1\r\n");
  EXPECT_EQ(done->mp1, text.size());
  EXPECT_EQ(workers->TakeTranslationText(), "");  // handed over once
  // The worker clears its flag after posting, as its last act; at the
  // lowest priority that may come a while later.
  while (workers->TranslationBusy()) std::this_thread::yield();
  workers->StartTranslation(Text("nothing like it"));
  const std::optional<PostedMessage> none = window.Next();
  ASSERT_TRUE(none);
  EXPECT_EQ(none->mp1, 0u);
}

TEST_F(Workers, ASecondTranslationSearchIsNotStartedWhileOneRuns) {
  files.Add({{"bank", "ginkou"}}, true);  // its scan holds its lock
  Open();
  std::unique_lock<os::RecursiveTimedMutex> held(files.slots[1].Lock());
  workers->StartTranslation(Text("gin"));
  EXPECT_TRUE(workers->TranslationBusy());
  workers->StartTranslation(Text("kou"));
  EXPECT_EQ(workers->TranslationTerm(), Text("kou"));
  held.unlock();
  const std::optional<PostedMessage> done = window.Next();
  ASSERT_TRUE(done);
  EXPECT_EQ(workers->TakeTranslationText(), "bank ginkou\r\n");
  workers->WaitForWorkers();
  EXPECT_FALSE(window.Next(std::chrono::milliseconds(50)));
}

// The translation worker runs at the lowest priority, and while it is busy
// the window's look-ups are served all the same.
TEST_F(Workers, LookUpsAreServedWhileATranslationSearchOfEightDictionariesRuns) {
  for (int d = 0; d < 8; ++d) {
    std::vector<Pair> pairs;
    for (int i = 0; i < 300; ++i) {
      const std::string n = std::to_string(i * 8 + d);
      pairs.emplace_back("w" + std::string(4 - n.size(), '0') + n, "t" + n);
    }
    files.Add(pairs);
  }
  Open();
  window.HoldTranslations(true);
  workers->StartTranslation(Text("t2399"));
  for (const std::string term : {"w0", "w1", "w12", "w2"}) {
    window.field = Text(term);
    workers->StartLookup();
    const std::optional<PostedMessage> done = window.Next();
    ASSERT_TRUE(done) << term;
    EXPECT_EQ(done->id, WM_LOOKUPDONE);
    while (workers->LookupBusy()) std::this_thread::yield();
    EXPECT_TRUE(workers->TranslationBusy());
  }
  EXPECT_EQ(ShownText().substr(0, 13), " w2000 t2000\r");
  window.HoldTranslations(false);
  const std::optional<PostedMessage> done = window.Next();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->id, WM_TRANSLATIONDONE);
  EXPECT_EQ(workers->TakeTranslationText(), "w2399 t2399\r\n");
  EXPECT_NE(window.TranslationPriority(), os::BackgroundPriority::Unchanged);
}

TEST_F(Workers, AnEditedSlotIsLookedUpAfresh) {
  files.Add({{"a", "1"}});
  files.Add({{"b", "2"}, {"d", "4"}}, true);
  Open();
  ASSERT_TRUE(LookUp("b"));
  ASSERT_TRUE(files.Editable(2).AddEntry(Text("c"), Text("3"), Text()).Changed());
  workers->ResetLookupCursor(2);
  ASSERT_TRUE(LookUp("c"));
  EXPECT_EQ(ShownText(), "*c 3\r\n d 4\r\n");
}

// The same term again would be skipped and show the list from before the
// edit; after an edit it is looked up, and shown even when the list is empty.
TEST_F(Workers, AfterAnEditTheFieldIsLookedUpAgainAndShown) {
  files.Add({{"a", "1"}});
  files.Add({{"b", "2"}}, true);
  Open();
  ASSERT_TRUE(LookUp("b"));
  ASSERT_TRUE(files.Editable(2).ModifyEntry(Text("b"), Text("two"), Text()).Changed());
  // Written back as the edit commands do, so that the next edit finds the
  // header's counts in agreement with the index.
  ASSERT_TRUE(files.Editable(2).WriteHeader().Changed());
  ASSERT_TRUE(files.Editable(2).WriteIndex().Changed());
  workers->LookUpAgainAfterEdit(2);
  workers->WaitForWorkers();
  ASSERT_TRUE(window.Next(std::chrono::milliseconds(0)));
  EXPECT_EQ(ShownText(), "*b two\r\n");
  ASSERT_TRUE(files.Editable(2).DeleteEntry(Text("b")).Changed());
  workers->LookUpAgainAfterEdit(2);
  workers->WaitForWorkers();
  const std::optional<PostedMessage> emptied = window.Next(std::chrono::milliseconds(0));
  ASSERT_TRUE(emptied);
  EXPECT_EQ(emptied->mp1, 0u);
  EXPECT_EQ(workers->LatestLookup()->List.Count, 0);
}

}  // namespace
}  // namespace quildo::test
