#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "dict/records.h"
#include "dict/text.h"
#include "search/background_suggestions.h"
#include "search/lex_slots.h"
#include "search/lookup_job.h"
#include "search/search_messages.h"
#include "search/search_text.h"
#include "search/waiting_thread.h"

namespace quildo::search {

// What the workers need of the main window. The window implements it; the
// tests implement it too. Post may be called from any thread, the rest only
// on the main thread.
class SearchWindow {
 public:
  virtual ~SearchWindow() = default;
  // The search field's text, at most 254 bytes.
  virtual Text SearchFieldText() = 0;
  virtual void Post(std::uint32_t message, std::uintptr_t mp1, std::uintptr_t mp2) = 0;
  // Starts the timer, or restarts it when it runs.
  virtual void StartTimer(std::uint16_t id, std::chrono::milliseconds interval) = 0;
  virtual void StopTimer(std::uint16_t id) = 0;
  // Tells the user that a look-up of the same term stayed busy for ten
  // retries and was dropped.
  virtual void ReportLookupStuck() = 0;
};

// How the field's text was answered.
enum class AnswerKind : std::uint8_t {
  Prefix,      // the headwords that follow the term
  BaseForm,    // nothing began with the term: Form's own look-up is listed
  Pattern,     // the first headwords a wildcard or regex takes; Matches counts all
  BadPattern,  // Problem says why; the list shown before stays
  Suggested,   // nothing began with the term and no base form was found:
               // headwords near it are listed
};

// What a look-up answered for its term, published or not: the term and the
// first headword of its list (empty when the list is empty).
struct LookupAnswer {
  Text Term;
  Text FirstWord;
  bool Folded = false;  // whether the look-up ignored case, width and kana
  AnswerKind Kind = AnswerKind::Prefix;
  Text Form{};              // the base form looked up in the term's place
  std::size_t Matches = 0;  // every headword the pattern took
  std::string Problem{};    // English, from the pattern's compiler
};

// What the look-ups that start from now on take the field's text as.
struct LookupChoices {
  bool Folding = false;  // ignoring case, width and kana kind
  bool Regex = false;    // a regular expression instead of a term
};

// The look-up and translation workers and the protocol by which the main
// window starts them. Every member function but the workers' own is called
// on the main thread. A worker builds its list and text privately and
// publishes them with its message, so the main thread never reads a list
// or text that a worker is writing.
class SearchWorkers {
 public:
  // dispItems is read on the main thread as each look-up starts.
  SearchWorkers(const LexSlots& slots, SearchWindow& window, std::function<std::uint8_t()> dispItems);
  // Waits for running workers.
  ~SearchWorkers();
  SearchWorkers(const SearchWorkers&) = delete;
  SearchWorkers& operator=(const SearchWorkers&) = delete;

  // A look-up of the search field's text now, or put off and retried by
  // the timer while one runs.
  void StartLookup();
  // Whether the look-ups that start from now on fold; a change makes the
  // next look-up publish its list whatever it holds.
  void SetFolding(bool on);
  bool Folding() const { return choices_.Folding; }
  // Whether the field's text is a regular expression from now on.
  void SetRegex(bool on);
  bool Regex() const { return choices_.Regex; }
  // Stops a running pattern scan when the field no longer holds its text;
  // the field's own look-up is started as usual.
  void StopStaleScan();
  // Waits at most wait for the running look-up to end; whether none runs.
  // Its messages are posted all the same.
  bool AwaitLookup(std::chrono::microseconds wait);
  // The main window's WM_TIMER.
  void RetryTick();
  // The translation search dialog's OK: a search for term unless one runs.
  void StartTranslation(const Text& term, TermMatch match = TermMatch::Anywhere);
  // Blocks until no worker runs; before the dictionaries close.
  void WaitForWorkers();

  // The list and text of the newest WM_LOOKUPDONE; none before the first.
  std::shared_ptr<const PublishedLookup> LatestLookup() const;
  // The answer of the newest WM_LOOKUPANSWERED.
  LookupAnswer LatestAnswer() const;
  // The text of the newest WM_TRANSLATIONDONE, handed over once.
  std::string TakeTranslationText();
  // Where each line of that text comes from, handed over with it.
  std::vector<LineSource> TakeTranslationSources();
  // How many hits of the newest WM_TRANSLATIONDONE's search its text had
  // no room for.
  std::size_t TranslationNotShown() const;
  // After an edit of the dictionary in slot: its look-up cursor starts
  // afresh with the next look-up. Never waits, even while a look-up runs.
  void ResetLookupCursor(std::uint8_t slot);
  // After an edit of the dictionary in slot: resets its cursor and looks the
  // search field's text up again. That look-up is carried out and its list
  // published even where the skip test or an unchanged first entry would
  // keep the list from before the edit.
  void LookUpAgainAfterEdit(std::uint8_t slot);

  // Whether a term that nothing begins with gets suggestions now: the
  // headwords' store is built in the background after the start.
  bool SuggestionsReady() const { return suggestions_ && suggestions_->Ready(); }

  bool LookupBusy() const { return lookupBusy_.load(); }
  bool TranslationBusy() const { return translationBusy_.load(); }
  const Text& LookupTerm() const { return lookupTerm_; }
  const Text& TranslationTerm() const { return translationTerm_; }
  void ClearTranslationTerm() { translationTerm_.Clear(); }
  std::uint8_t LookupRetries() const { return lookupRetries_; }
  bool LookupTimerRunning() const { return timerRunning_; }

 private:
  void LookupWorker();
  void TakePendingResets();
  void AnswerTerm(const Text& term, std::uint8_t dispItems, bool folding);
  bool AnswerByBaseForm(const Text& term, std::uint8_t dispItems, LookupOutcome& outcome, LookupAnswer& answer);
  bool AnswerBySuggestions(const Text& term, std::uint8_t dispItems, LookupOutcome& outcome, LookupAnswer& answer);
  void AnswerPattern(const Text& term, std::uint8_t dispItems, LookupChoices choices);
  void Publish(std::shared_ptr<const PublishedLookup> posted);
  void PublishAnswer(LookupAnswer answer);
  void TranslationWorker(Text term, TermMatch match);
  void StopLookupTimer();

  const LexSlots& slots_;
  SearchWindow& window_;
  std::function<std::uint8_t()> dispItems_;

  // Main thread only.
  Text lookupTerm_;
  Text translationTerm_;
  std::uint8_t lookupRetries_ = 0;
  bool timerRunning_ = false;
  // Handed to each worker as it starts, so the worker reads no member of
  // the main thread's.
  LookupChoices choices_;

  std::atomic<bool> lookupBusy_{false};
  // Set on the main thread when the field changes under a running scan.
  std::atomic<bool> scanStop_{false};
  std::atomic<bool> translationBusy_{false};
  // What the look-up thread takes up when it is woken: written on the main
  // thread only while no look-up runs.
  struct LookupRequest {
    Text Term;
    std::uint8_t DispItems = 0;
    LookupChoices Choices;
  };
  LookupRequest lookupRequest_;
  WaitingThread lookupThread_{[this] { LookupWorker(); }};
  std::thread translationThread_;
  // Reads the English data at the start, so that the first miss typed does
  // not keep the look-up busy while the next keys are put off.
  std::thread englishWarmUp_;

  // The look-up state. Only one worker runs at a time, and each starts only
  // after the one before has been joined, so it needs no lock.
  LookupJob job_;
  // Made with the workers and ended with WaitForWorkers, before the
  // dictionaries close: its build reads them.
  std::unique_ptr<BackgroundSuggestions> suggestions_;
  // Slots whose cursors the next look-up resets, one bit each.
  std::atomic<std::uint32_t> pendingCursorResets_{0};
  // Set after an edit: the next look-up refreshes the list.
  std::atomic<bool> pendingRefresh_{false};

  mutable std::mutex publishedMutex_;
  std::shared_ptr<const PublishedLookup> latestLookup_;
  LookupAnswer latestAnswer_;
  std::string translationText_;
  std::size_t translationNotShown_ = 0;
  std::vector<LineSource> translationSources_;
};

}  // namespace quildo::search
