#pragma once

#include <string>

#include "dict/dictionary.h"
#include "dict/text.h"
#include "search/lex_slots.h"

namespace quildo::search {

struct TranslationOutcome {
  std::string TranslationText;  // empty when nothing was found
  // False when a dictionary whose hits the text had room for stayed locked
  // and was left out.
  bool AllScanned = true;
};

// The translation search as its worker does it, without the thread: the
// dictionaries from the last slot down, each from its end, until the
// translation text is full; hits found before could not be shown behind
// it, so the dictionaries and blocks left are not scanned.
TranslationOutcome RunTranslationSearch(const Text& term, const LexSlots& slots,
                                        ScanPause pause = ScanPause::BeforeEachBlock);

}  // namespace quildo::search
