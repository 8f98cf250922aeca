// The scan over the slots as the window's worker calls it: the merged
// order, a sink that wants no more, and the caller's stop.

#include "search/headword_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "search_fixture.h"

namespace quildo::search {
namespace {

using test::SlotFiles;

// Keeps the first limit matches as "headword/slot", then wants no more.
class Keeper final : public MatchSink {
 public:
  explicit Keeper(std::size_t limit) : limit_(limit) {}
  bool Take(const ResultEntry& entry) override {
    taken.push_back(std::string(entry.Word.view()) + "/" + std::to_string(entry.Slot));
    return taken.size() < limit_;
  }
  std::vector<std::string> taken;

 private:
  std::size_t limit_;
};

class HeadwordScan : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.Add({{"bay", "1"}, {"bee", "2"}, {"bell", "3"}, {"cat", "4"}});
    files_.Add({{"bee", "5"}, {"bet", "6"}, {"dog", "7"}});
    matcher_ = std::move(HeadwordMatcher::Make({MatchKind::Glob, "b*", false}).Matcher);
    ASSERT_NE(matcher_, nullptr);
  }
  SlotFiles files_;
  std::unique_ptr<HeadwordMatcher> matcher_;
};

TEST_F(HeadwordScan, GivesTheMatchesInTheMergedOrder) {
  Keeper keeper(100);
  const MatchScanOutcome outcome = ScanMatches(*matcher_, files_.slots, keeper);
  EXPECT_EQ(keeper.taken, (std::vector<std::string>{"bay/1", "bee/1", "bee/2", "bell/1", "bet/2"}));
  EXPECT_EQ(outcome.Matches, 5u);
  EXPECT_FALSE(outcome.Stopped);
  EXPECT_TRUE(outcome.AllScanned);
  EXPECT_FALSE(outcome.Changed);
}

TEST_F(HeadwordScan, StopsWhenTheSinkWantsNoMore) {
  Keeper keeper(2);
  const MatchScanOutcome outcome = ScanMatches(*matcher_, files_.slots, keeper);
  EXPECT_EQ(keeper.taken, (std::vector<std::string>{"bay/1", "bee/1"}));
  EXPECT_EQ(outcome.Matches, 2u);
  EXPECT_TRUE(outcome.Stopped);
}

TEST_F(HeadwordScan, StopsAtTheCallersFlag) {
  Keeper keeper(100);
  const std::atomic<bool> stop{true};
  const MatchScanOutcome outcome = ScanMatches(*matcher_, files_.slots, keeper, &stop);
  EXPECT_TRUE(keeper.taken.empty());
  EXPECT_EQ(outcome.Matches, 0u);
  EXPECT_TRUE(outcome.Stopped);
}

}  // namespace
}  // namespace quildo::search
