#pragma once

// The main window as the search workers see it, for the tests that drive the
// workers without a window. Post comes from the workers' threads; everything
// else from the test's own thread, as the real window's message loop would.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "os/thread_priority.h"
#include "search/search_messages.h"
#include "search/search_workers.h"

namespace quildo::test {

struct PostedMessage {
  std::uint32_t id = 0;
  std::uintptr_t mp1 = 0;
  os::BackgroundPriority poster = os::BackgroundPriority::Unchanged;  // of the thread that posted it
};

class FakeSearchWindow : public search::SearchWindow {
 public:
  Text SearchFieldText() override { return field; }
  void Post(std::uint32_t message, std::uintptr_t mp1, std::uintptr_t) override {
    // Answers come after every look-up; the tests of them read the count.
    if (message == search::WM_LOOKUPANSWERED) {
      ++answers;
      return;
    }
    if (message == search::WM_TRANSLATIONDONE) HoldTranslationDone();
    const os::BackgroundPriority poster = os::ThisThreadPriority();
    const std::lock_guard<std::mutex> hold(mutex_);
    posted_.push_back({message, mp1, poster});
    arrived_.notify_all();
  }
  void StartTimer(std::uint16_t id, std::chrono::milliseconds interval) override {
    EXPECT_EQ(id, search::kLookupTimerId);
    EXPECT_EQ(interval, search::kLookupRetryInterval);
    timerRunning = true;
    ++timerStarts;
  }
  void StopTimer(std::uint16_t) override { timerRunning = false; }
  void ReportLookupStuck() override { ++stuckReports; }

  // The next posted message, waiting for it a while; none when none came.
  std::optional<PostedMessage> Next(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> hold(mutex_);
    if (!arrived_.wait_for(hold, wait, [&] { return !posted_.empty(); })) return std::nullopt;
    const PostedMessage m = posted_.front();
    posted_.pop_front();
    return m;
  }
  // Every message posted so far, without waiting.
  std::deque<PostedMessage> TakePosted() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return std::exchange(posted_, {});
  }

  // While held, the translation worker waits in its Post, still busy.
  void HoldTranslations(bool held) {
    const std::lock_guard<std::mutex> hold(gateMutex_);
    translationsHeld_ = held;
    gate_.notify_all();
  }
  os::BackgroundPriority TranslationPriority() {
    const std::lock_guard<std::mutex> hold(gateMutex_);
    return translationPriority_;
  }

  Text field;
  bool timerRunning = false;
  // How often the retry timer was started, so that a test playing the
  // timer can restart its count.
  int timerStarts = 0;
  int stuckReports = 0;
  std::atomic<int> answers{0};

 private:
  void HoldTranslationDone() {
    std::unique_lock<std::mutex> hold(gateMutex_);
    translationPriority_ = os::ThisThreadPriority();  // on the worker's thread
    gate_.wait(hold, [&] { return !translationsHeld_; });
  }

  std::mutex gateMutex_;
  std::condition_variable gate_;
  bool translationsHeld_ = false;
  os::BackgroundPriority translationPriority_ = os::BackgroundPriority::Unchanged;

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<PostedMessage> posted_;
};

}  // namespace quildo::test
