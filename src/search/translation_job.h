#pragma once

#include <string>

#include "dict/dictionary.h"
#include "dict/text.h"
#include "search/lex_slots.h"

namespace quildo::search {

struct TranslationOutcome {
  std::string TranslationText;  // empty when nothing was found
  bool AllScanned = true;   // false when a dictionary stayed locked and was left out
};

// The translation search as its worker does it, without the thread: every
// dictionary from slot 1 up, the hits of each put in front of those before,
// then the translation text.
// Frees every hit and leaves the list empty.
void FreeHitList(HitList& hits);

TranslationOutcome RunTranslationSearch(const Text& term, const LexSlots& slots,
                                        ScanPause pause = ScanPause::BeforeEachBlock);

}  // namespace quildo::search
