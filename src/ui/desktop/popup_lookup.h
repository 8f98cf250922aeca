#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/lookup_job.h"

namespace quildo::ui {

// The popup shows this many lines of the merged list at most.
inline constexpr std::size_t kPopupLines = 8;

// What the popup says for a term: the first lines of the list the main
// window would show for it, by the same engine, each headword with its
// translation. Main thread only; it reads the dictionaries as the look-up
// worker does, under their locks.
class PopupLookup {
 public:
  PopupLookup(const search::LexSlots& slots, bool fold);

  // CP932 lines joined by CR LF; empty when nothing follows the term, or
  // when a dictionary stayed locked for the whole wait.
  std::string Lines(const Text& term, std::uint8_t dispItems);
  void SetFolding(bool on) { job_.SetFolding(on); }

 private:
  search::LookupJob job_;
};

}  // namespace quildo::ui
