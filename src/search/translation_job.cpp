/*
 * Searches the dictionaries one after another into a single text, which the writer fills inside
 * the outcome itself.
 */
#include "search/translation_job.h"

#include "search/search_text.h"

namespace quildo::search {

TranslationOutcome RunTranslationSearch(const Text& term, const LexSlots& slots, ScanPause pause) {
  TranslationOutcome outcome;
  TranslationTextWriter text(outcome.TranslationText);
  // s is unsigned; the loop ends at 0, before it could wrap to 255.
  for (std::uint8_t s = slots.Count; s >= 1 && !text.Full(); --s) {
    if (!slots[s].SearchTranslations(term, text, pause)) outcome.AllScanned = false;
  }
  return outcome;
}

}  // namespace quildo::search
