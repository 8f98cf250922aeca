#include <array>
#include <span>

#include "app/dictionary_set.h"
#include "search/search_text.h"
#include "search/translation_job.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// Nobody waits at a terminal for the window to keep answering.
constexpr ScanPause kNoPause = ScanPause::None;

struct SearchOutcome {
  bool allScanned = true;
  bool found = false;
};

SearchOutcome PrintHitsText(const Text& term, const app::DictionarySet& set, const Terminal& terminal) {
  const search::TranslationOutcome outcome = search::RunTranslationSearch(term, set.Lexicons(), kNoPause);
  terminal.PrintWindowText(outcome.TranslationText);
  return {outcome.AllScanned, !outcome.TranslationText.empty()};
}

// The objects of the lines that the translation text holds.
JsonDocument HitsArray(const std::array<HitList, search::kMaxLexCount + 1>& hits, const app::DictionarySet& set) {
  JsonDocument array = JsonDocument::array();
  std::size_t textSize = 0;
  for (std::uint8_t s = set.LexCount(); s >= 1; --s) {
    for (const HitNode& hit : hits[s]) {
      textSize += search::TranslationLineSize(hit);
      if (textSize > search::kTranslationTextSize) return array;
      array.push_back(HitJson(hit, s, set));
    }
  }
  return array;
}

// The hits as the translation text lists them (the last dictionary's
// first), each with its slot: so every dictionary is searched into a list
// of its own.
SearchOutcome PrintHitsJson(const Text& term, const app::DictionarySet& set) {
  std::array<HitList, search::kMaxLexCount + 1> hits;
  SearchOutcome outcome;
  for (std::uint8_t s = 1; s <= set.LexCount(); ++s) {
    if (!set.Lexicons()[s].SearchTranslations(term, hits[s], kNoPause)) outcome.allScanned = false;
  }
  const JsonDocument array = HitsArray(hits, set);
  PrintJson(array);
  outcome.found = !array.empty();
  return outcome;
}

}  // namespace

int RunSearch(const Invocation& invocation, const Terminal& terminal) {
  Text term;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, term)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  const SearchOutcome outcome = invocation.json ? PrintHitsJson(term, set) : PrintHitsText(term, set, terminal);
  if (!outcome.allScanned) {
    terminal.Complain("a dictionary stayed locked and was not searched");
    return kExitFailure;
  }
  return outcome.found ? kExitOk : kExitNegative;
}

}  // namespace quildo::tool
