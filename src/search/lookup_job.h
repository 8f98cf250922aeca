#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "dict/text.h"
#include "search/folded_lookup.h"
#include "search/lex_slots.h"
#include "search/merged_lookup.h"

namespace quildo::search {

// What a look-up leaves for the main window: the list as it was when its
// text was built, and the text. Never changed once published.
struct PublishedLookup {
  ResultList List;       // with the LineEnd of every entry
  Text Term;             // the term looked up
  std::string ListText;  // at most ListTextRoom(the list's room) bytes
  // Each slot's dictionary Generation as the list was read: an entry's
  // Block and ExtPos hold only while its dictionary's still equals this.
  std::array<std::uint32_t, kMaxLexCount + 1> Generations{};
  // False for a list that is not the entries following Term: a pattern's
  // matches or the suggestions for a miss.
  bool FollowsTerm = true;
};

struct LookupOutcome {
  LookupRun Run = LookupRun::Skipped;
  // Set when a new text was built, that is when the window is told.
  std::shared_ptr<const PublishedLookup> Posted;
};

// One look-up as the look-up worker does it, without the thread: the merged
// look-up, then a new text unless the list is empty, or begins with the
// same headword as the text shown last and that headword is not the term.
class LookupJob {
 public:
  explicit LookupJob(const LexSlots& slots) : slots_(slots) { Reset(); }

  LookupOutcome Run(const Text& term, std::uint8_t dispItems);
  // As the dictionary set leaves it when it opens.
  void Reset();
  // Makes the slot's saved cursor inert, so that the next look-up there
  // starts from the index (after an edit of that dictionary).
  void ResetCursor(std::uint8_t slot);
  // After an edit: the next look-up is carried out and its list published,
  // an empty one included, so that what is shown is what the files hold.
  void Refresh() { state_.Stale = true; }
  // Looks up in folded order ("bank" lists "Bank" and "ＢＡＮＫ" too), or in
  // the byte order of the files. A change makes the next look-up run.
  void SetFolding(bool on);
  bool Folding() const { return folding_; }

  const LookupState& State() const { return state_; }

  // Publications kept for use again: the one the window shows, the one
  // published last and the one being built are all that live at once in
  // the steady state, so a look-up then allocates nothing.
  static constexpr std::size_t kKeptPublications = 4;

 private:
  std::shared_ptr<PublishedLookup> FreePublication();

  const LexSlots& slots_;
  std::array<std::shared_ptr<PublishedLookup>, kKeptPublications> publications_;
  LookupState state_;
  // Made when folding is first set: most of it is two blocks per slot.
  std::unique_ptr<FoldedRoom> foldedRoom_;
  bool folding_ = false;
  Text lastShownWord_;
  // The room of the last list carried out; 0 before the first.
  std::uint8_t lastRoom_ = 0;
};

}  // namespace quildo::search
