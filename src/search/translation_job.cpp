#include "search/translation_job.h"

#include "search/search_text.h"

namespace quildo::search {

void FreeHitList(HitList& hits) { hits.clear(); }

TranslationOutcome RunTranslationSearch(const Text& term, const LexSlots& slots, ScanPause pause) {
  TranslationOutcome outcome;
  HitList hits;
  for (std::uint8_t s = 1; s <= slots.Count; ++s) {
    if (!slots[s].SearchTranslations(term, hits, pause)) outcome.AllScanned = false;
  }
  outcome.TranslationText = BuildTranslationText(hits);
  FreeHitList(hits);  // the text is all that is kept of them
  return outcome;
}

}  // namespace quildo::search
