#pragma once

#include <string>

#include "dict/dictionary.h"
#include "dict/text.h"
#include "search/lex_slots.h"
#include "search/search_text.h"

namespace quildo::search {

struct TranslationOutcome {
  std::string TranslationText;  // empty when nothing was found
  // False when a dictionary whose hits the text had room for stayed locked
  // and was left out.
  bool AllScanned = true;
  // The hits found after the text was full.
  std::size_t NotShown = 0;
  // Where each line of the text comes from.
  std::vector<LineSource> Sources;
};

// The translation search as its worker does it, without the thread: the
// dictionaries from the last slot down, each from its end, into the
// translation text until it is full; hits found after that could not be
// shown behind it and are only counted.
TranslationOutcome RunTranslationSearch(const Text& term, const LexSlots& slots,
                                        ScanPause pause = ScanPause::BeforeEachBlock,
                                        TermMatch match = TermMatch::Anywhere);

}  // namespace quildo::search
