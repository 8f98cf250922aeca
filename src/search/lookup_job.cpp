#include "search/lookup_job.h"

#include <algorithm>
#include <atomic>

#include "os/sanitizer.h"
#include "search/search_text.h"

namespace quildo::search {

namespace {

// The thread sanitizer follows no fences (GCC does not build one with it):
// there the copy's count increment, acquire and release in libstdc++,
// stands for the fence in its eyes.
void AcquireFence() {
#ifndef QUILDO_THREAD_SANITIZER
  std::atomic_thread_fence(std::memory_order_acquire);
#endif
}

}  // namespace

void LookupJob::Reset() {
  state_.Reset();
  if (foldedRoom_) foldedRoom_->Valid = false;
  lastShownWord_.Clear();
  lastRoom_ = 0;
}

void LookupJob::ResetCursor(std::uint8_t slot) {
  if (slot >= 1 && slot <= kMaxLexCount) Dictionary::ForgetResumePoint(state_.Cursors[slot]);
}

void LookupJob::SetFolding(bool on) {
  if (on == folding_) return;
  folding_ = on;
  if (on && !foldedRoom_) foldedRoom_ = std::make_unique<FoldedRoom>();
  // A list had in the other order is looked up again; with none had yet,
  // the state is as the set leaves it when it opens.
  if (state_.List.Count != 0 || !state_.PreviousTerm.empty()) state_.Stale = true;
  if (foldedRoom_) foldedRoom_->Valid = false;
}

std::shared_ptr<PublishedLookup> LookupJob::FreePublication() {
  for (std::shared_ptr<PublishedLookup>& kept : publications_) {
    if (!kept) {
      kept = std::make_shared<PublishedLookup>();
      kept->ListText.reserve(kMostListText);
      return kept;
    }
    // Only the job holds it: nobody else can come to hold it again. The
    // other threads' last reads of it end with their count decrements
    // (releases); the acquire fence after seeing the count they left
    // orders those reads before the writes that follow.
    std::shared_ptr<PublishedLookup> probe = kept;
    if (probe.use_count() == 2) {
      AcquireFence();
      return probe;
    }
  }
  // Every kept one is still held (a window holding on to old lists).
  return std::make_shared<PublishedLookup>();
}

LookupOutcome LookupJob::Run(const Text& term, std::uint8_t dispItems) {
  LookupOutcome outcome;
  // A list of another length is read and shown again even for the same
  // term, as after an edit.
  const std::uint8_t room = std::min(dispItems, kMaxListItems);
  if (lastRoom_ != 0 && room != lastRoom_) state_.Stale = true;
  const bool stale = state_.Stale;
  outcome.Run = folding_ ? FoldedMergedLookup(term, slots_, dispItems, state_, *foldedRoom_)
                         : MergedLookup(term, slots_, dispItems, state_);
  // After an edit the new list is shown whatever it holds; an abandoned
  // look-up leaves the state stale for the next one.
  const bool refreshed = stale && outcome.Run == LookupRun::CarriedOut;
  if (outcome.Run == LookupRun::CarriedOut) lastRoom_ = room;
  // A skipped look-up leaves the list as it was, and that list is shown
  // again when its first headword is the term.
  ResultList& list = state_.List;
  const Text& first = list.Entries[1].Word;
  if (!refreshed && (list.Count == 0 || (first == lastShownWord_ && first != term))) return outcome;
  std::shared_ptr<PublishedLookup> published = FreePublication();
  WriteListText(list, term, published->ListText, ListTextRoom(room));
  CopyList(list, published->List);
  published->Term = term;
  published->Generations = state_.Generations;
  lastShownWord_ = list.Count == 0 ? Text() : first;
  outcome.Posted = std::move(published);
  return outcome;
}

}  // namespace quildo::search
