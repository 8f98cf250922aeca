#include "search/translation_job.h"

#include "search/search_text.h"

namespace quildo::search {

TranslationOutcome RunTranslationSearch(const Text& term, const LexSlots& slots, ScanPause pause, TermMatch match) {
  TranslationOutcome outcome;
  TranslationTextWriter text(outcome.TranslationText);
  for (std::uint8_t s = slots.Count; s >= 1; --s) {
    text.SetSlot(s);
    if (!slots[s].SearchTranslations(term, text, pause, match)) outcome.AllScanned = false;
  }
  outcome.NotShown = text.NotShown();
  outcome.Sources = std::move(text.Sources());
  return outcome;
}

}  // namespace quildo::search
