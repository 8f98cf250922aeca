#include "search/search_workers.h"

#include <system_error>

#include "dict/text.h"
#include "os/thread_priority.h"
#include "search/translation_job.h"

namespace quildo::search {

namespace {

Text FieldText(Text text) {
  text.Truncate(kMaxFieldBytes);
  return text;
}

void Join(std::thread& thread) {
  if (thread.joinable()) thread.join();
}

}  // namespace

SearchWorkers::SearchWorkers(const LexSlots& slots, SearchWindow& window, std::function<std::uint8_t()> dispItems)
    : slots_(slots), window_(window), dispItems_(std::move(dispItems)), job_(slots) {}

SearchWorkers::~SearchWorkers() { WaitForWorkers(); }

void SearchWorkers::WaitForWorkers() {
  Join(lookupThread_);
  Join(translationThread_);
}

void SearchWorkers::StartLookup() {
  const Text text = FieldText(window_.SearchFieldText());
  if (!lookupBusy_.load()) {
    lookupRetries_ = 0;
    lookupTerm_ = text;
    Join(lookupThread_);  // it has cleared its flag and is about to end
    lookupBusy_.store(true);
    try {
      lookupThread_ = std::thread(&SearchWorkers::LookupWorker, this, text, dispItems_(), folding_);
    } catch (const std::system_error&) {
      lookupBusy_.store(false);  // no thread, so nobody else would clear it
    }
    return;
  }
  // Put off: counting starts again whenever the text has changed.
  if (lookupRetries_ == 0 || text != lookupTerm_) lookupRetries_ = 1;
  window_.StartTimer(kLookupTimerId, kLookupRetryInterval);
  timerRunning_ = true;
}

void SearchWorkers::RetryTick() {
  if (lookupRetries_ > 0 && lookupRetries_ < kMaxLookupRetries) {
    ++lookupRetries_;
    StartLookup();
  } else if (lookupRetries_ >= kMaxLookupRetries) {
    StopLookupTimer();
    lookupRetries_ = 0;
    window_.ReportLookupStuck();
  } else {
    StopLookupTimer();
  }
}

void SearchWorkers::StopLookupTimer() {
  window_.StopTimer(kLookupTimerId);
  timerRunning_ = false;
}

void SearchWorkers::SetFolding(bool on) {
  if (on == folding_) return;
  folding_ = on;
  // The same first headword may now answer differently; the list is shown
  // again so that the window's view follows the switch.
  pendingRefresh_.store(true);
}

void SearchWorkers::LookupWorker(Text term, std::uint8_t dispItems, bool folding) {
  LookupOutcome outcome;
  const std::uint32_t resets = pendingCursorResets_.exchange(0);
  for (std::uint8_t slot = 1; slot <= kMaxLexCount; ++slot) {
    if ((resets >> slot) & 1u) job_.ResetCursor(slot);
  }
  if (pendingRefresh_.exchange(false)) job_.Refresh();
  job_.SetFolding(folding);
  outcome = job_.Run(term, dispItems);
  if (outcome.Posted) {
    const std::size_t length = outcome.Posted->ListText.size();
    {
      const std::lock_guard<std::mutex> hold(publishedMutex_);
      latestLookup_ = std::move(outcome.Posted);
    }
    window_.Post(WM_LOOKUPDONE, length, 0);
  }
  if (outcome.Run != LookupRun::Abandoned) {
    const ResultList& list = job_.State().List;
    {
      const std::lock_guard<std::mutex> hold(publishedMutex_);
      latestAnswer_ = {term, list.Count == 0 ? Text() : list.Entries[1].Word, folding};
    }
    window_.Post(WM_LOOKUPANSWERED, 0, 0);
  }
  lookupBusy_.store(false);  // the last act: a new look-up may start now
}

void SearchWorkers::StartTranslation(const Text& term, TermMatch match) {
  translationTerm_ = FieldText(term);
  if (translationBusy_.load()) return;  // the running search delivers its own result
  Join(translationThread_);
  translationBusy_.store(true);
  try {
    translationThread_ = std::thread(&SearchWorkers::TranslationWorker, this, translationTerm_, match);
  } catch (const std::system_error&) {
    translationBusy_.store(false);
  }
}

void SearchWorkers::TranslationWorker(Text term, TermMatch match) {
  // The scan runs on whatever processor time is left over, so the window
  // and its look-ups never wait for it; the scan yields before each block.
  os::LowerThisThreadPriority();
  TranslationOutcome outcome = RunTranslationSearch(term, slots_, ScanPause::BeforeEachBlock, match);
  const std::size_t length = outcome.TranslationText.size();
  {
    const std::lock_guard<std::mutex> hold(publishedMutex_);
    translationText_ = std::move(outcome.TranslationText);
    translationNotShown_ = outcome.NotShown;
    translationSources_ = std::move(outcome.Sources);
  }
  window_.Post(WM_TRANSLATIONDONE, length, 0);
  translationBusy_.store(false);
}

std::shared_ptr<const PublishedLookup> SearchWorkers::LatestLookup() const {
  const std::lock_guard<std::mutex> hold(publishedMutex_);
  return latestLookup_;
}

LookupAnswer SearchWorkers::LatestAnswer() const {
  const std::lock_guard<std::mutex> hold(publishedMutex_);
  return latestAnswer_;
}

std::string SearchWorkers::TakeTranslationText() {
  const std::lock_guard<std::mutex> hold(publishedMutex_);
  std::string text = std::move(translationText_);
  translationText_.clear();
  return text;
}

std::vector<LineSource> SearchWorkers::TakeTranslationSources() {
  const std::lock_guard<std::mutex> hold(publishedMutex_);
  std::vector<LineSource> sources = std::move(translationSources_);
  translationSources_.clear();
  return sources;
}

std::size_t SearchWorkers::TranslationNotShown() const {
  const std::lock_guard<std::mutex> hold(publishedMutex_);
  return translationNotShown_;
}

void SearchWorkers::ResetLookupCursor(std::uint8_t slot) {
  if (slot <= kMaxLexCount) pendingCursorResets_.fetch_or(std::uint32_t{1} << slot);
}

void SearchWorkers::LookUpAgainAfterEdit(std::uint8_t slot) {
  ResetLookupCursor(slot);
  pendingRefresh_.store(true);
  StartLookup();
}

}  // namespace quildo::search
