#include "search/search_workers.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "dict/text.h"
#include "os/thread_priority.h"
#include "search/base_forms.h"
#include "search/english_forms.h"
#include "search/glob_pattern.h"
#include "search/pattern_lookup.h"
#include "search/suggestion_lookup.h"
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

Text FirstWordOf(const ResultList& list) { return list.Count == 0 ? Text() : list.Entries[1].Word; }

// An empty field is never a pattern: it lists from the start, as before.
bool IsPattern(const Text& term, const LookupChoices& choices) {
  return !term.empty() && (choices.Regex || HoldsWildcard(term.view()));
}

}  // namespace

SearchWorkers::SearchWorkers(const LexSlots& slots, SearchWindow& window, std::function<std::uint8_t()> dispItems)
    : slots_(slots),
      window_(window),
      dispItems_(std::move(dispItems)),
      job_(slots),
      suggestions_(std::make_unique<BackgroundSuggestions>(slots)) {
  lookupThread_.Start();
  try {
    englishWarmUp_ = std::thread([] {
      os::LowerThisThreadPriority();
      SharedEnglishForms();
    });
  } catch (const std::system_error&) {
    // Then the first miss reads the data itself.
  }
}

SearchWorkers::~SearchWorkers() { WaitForWorkers(); }

void SearchWorkers::WaitForWorkers() {
  lookupThread_.Stop();
  Join(translationThread_);
  Join(englishWarmUp_);
  suggestions_.reset();  // waits for its build
}

void SearchWorkers::StartLookup() {
  const Text text = FieldText(window_.SearchFieldText());
  if (!lookupBusy_.load()) {
    lookupRetries_ = 0;
    lookupTerm_ = text;
    lookupRequest_ = {text, dispItems_(), choices_};
    lookupBusy_.store(true);
    scanStop_.store(false);
    // With no thread nobody else would clear the flag.
    if (!lookupThread_.Wake()) lookupBusy_.store(false);
    return;
  }
  StopStaleScan();
  // Put off: counting starts again whenever the text has changed.
  if (lookupRetries_ == 0 || text != lookupTerm_) lookupRetries_ = 1;
  window_.StartTimer(kLookupTimerId, kLookupRetryInterval);
  timerRunning_ = true;
}

void SearchWorkers::RetryTick() {
  // A retry that does start the look-up sets the count to 0, so the next tick takes the last
  // branch and just stops the timer.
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
  if (on == choices_.Folding) return;
  choices_.Folding = on;
  // The same first headword may now answer differently; the list is shown
  // again so that the window's view follows the switch.
  pendingRefresh_.store(true);
}

void SearchWorkers::SetRegex(bool on) {
  if (on == choices_.Regex) return;
  choices_.Regex = on;
  pendingRefresh_.store(true);
}

void SearchWorkers::StopStaleScan() {
  if (lookupBusy_.load() && FieldText(window_.SearchFieldText()) != lookupTerm_) scanStop_.store(true);
}

void SearchWorkers::LookupWorker() {
  // A reference, not a copy: the request stays as it is while the look-up
  // runs, and a copy of the term would be made for every keystroke.
  const auto& [term, dispItems, choices] = lookupRequest_;
  TakePendingResets();
  job_.SetFolding(choices.Folding);
  if (IsPattern(term, choices)) {
    AnswerPattern(term, dispItems, choices);
  } else {
    AnswerTerm(term, dispItems, choices.Folding);
  }
  lookupBusy_.store(false);  // a new look-up may start now
}

// Polled, not slept on: the wait is a millisecond at most, and waking a
// sleeping thread took 50 to 80 µs of a keystroke's time on the screen.
bool SearchWorkers::AwaitLookup(std::chrono::microseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (lookupBusy_.load()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::yield();
  }
  return true;
}

void SearchWorkers::TakePendingResets() {
  const std::uint32_t resets = pendingCursorResets_.exchange(0);
  for (std::uint8_t slot = 1; slot <= kMaxLexCount; ++slot) {
    if ((resets >> slot) & 1u) job_.ResetCursor(slot);
  }
  if (pendingRefresh_.exchange(false)) job_.Refresh();
}

// When nothing begins with the term, the list of its base form answers in
// its place, the form's own entry first; without a form, the headwords near
// the term do.
void SearchWorkers::AnswerTerm(const Text& term, std::uint8_t dispItems, bool folding) {
  LookupOutcome outcome = job_.Run(term, dispItems);
  if (outcome.Run == LookupRun::Abandoned) {
    Publish(std::move(outcome.Posted));
    return;
  }
  LookupAnswer answer{term, FirstWordOf(job_.State().List), folding};
  if (!term.empty() && NothingBeginsWith(job_.State().List, term)) {
    if (AnswerByBaseForm(term, dispItems, outcome, answer) || AnswerBySuggestions(term, dispItems, outcome, answer)) {
      // The list shown is not the term's own: the next term's list is
      // shown whatever it begins with.
      job_.Refresh();
    }
  }
  Publish(std::move(outcome.Posted));
  PublishAnswer(std::move(answer));
}

bool SearchWorkers::AnswerByBaseForm(const Text& term, std::uint8_t dispItems, LookupOutcome& outcome,
                                     LookupAnswer& answer) {
  const std::optional<BaseFormHit> base = FindBaseForm(term, slots_);
  if (!base) return false;
  LookupOutcome formOutcome = job_.Run(base->Form, dispItems);
  if (formOutcome.Run == LookupRun::Abandoned || !formOutcome.Posted) return false;
  outcome.Posted = std::move(formOutcome.Posted);
  answer.Kind = AnswerKind::BaseForm;
  answer.Form = base->Form;
  answer.FirstWord = FirstWordOf(job_.State().List);
  return true;
}

bool SearchWorkers::AnswerBySuggestions(const Text& term, std::uint8_t dispItems, LookupOutcome& outcome,
                                        LookupAnswer& answer) {
  if (!suggestions_) return false;
  std::shared_ptr<const PublishedLookup> listed =
      ListSuggestions(suggestions_->Suggest(term, kMaxSuggestions), term, slots_, dispItems);
  if (!listed) return false;
  answer.Kind = AnswerKind::Suggested;
  answer.FirstWord = FirstWordOf(listed->List);
  outcome.Posted = std::move(listed);
  return true;
}

// A stopped scan answers nothing: the field has changed, and its own
// look-up follows.
void SearchWorkers::AnswerPattern(const Text& term, std::uint8_t dispItems, LookupChoices choices) {
  const MatchRequest request{choices.Regex ? MatchKind::Regex : MatchKind::Glob, term.str(), choices.Folding};
  PatternLookup found = RunPatternLookup(request, slots_, dispItems, &scanStop_);
  if (found.Stopped) return;
  LookupAnswer answer{term, Text(), choices.Folding};
  if (!found.Problem.empty()) {
    answer.Kind = AnswerKind::BadPattern;
    answer.Problem = std::move(found.Problem);
  } else {
    answer.Kind = AnswerKind::Pattern;
    answer.Matches = found.Matches;
    answer.FirstWord = FirstWordOf(found.Posted->List);
    Publish(std::move(found.Posted));
    // The list shown is not the merged look-up's: the next term's list is
    // shown whatever it begins with.
    job_.Refresh();
  }
  PublishAnswer(std::move(answer));
}

void SearchWorkers::Publish(std::shared_ptr<const PublishedLookup> posted) {
  if (!posted) return;
  const std::size_t length = posted->ListText.size();
  {
    const std::lock_guard<std::mutex> hold(publishedMutex_);
    latestLookup_ = std::move(posted);
  }
  window_.Post(WM_LOOKUPDONE, length, 0);
}

void SearchWorkers::PublishAnswer(LookupAnswer answer) {
  {
    const std::lock_guard<std::mutex> hold(publishedMutex_);
    latestAnswer_ = std::move(answer);
  }
  window_.Post(WM_LOOKUPANSWERED, 0, 0);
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
  // A moved-from string has no guaranteed content; clearing it makes a second call return an empty
  // text.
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
  // Slot 3 sets the bit worth 8, which the worker finds by (8 >> 3) & 1. fetch_or keeps the bits
  // of other slots that are still waiting.
  if (slot <= kMaxLexCount) pendingCursorResets_.fetch_or(std::uint32_t{1} << slot);
}

void SearchWorkers::LookUpAgainAfterEdit(std::uint8_t slot) {
  ResetLookupCursor(slot);
  pendingRefresh_.store(true);
  StartLookup();
}

}  // namespace quildo::search
