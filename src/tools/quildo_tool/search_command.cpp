#include <span>
#include <string_view>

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

// The objects of the lines that the translation text would hold, each
// with its dictionary's slot. As in the text, the dictionaries are given
// from the last slot down, each from its end; but the lines are counted in
// bytes only, and each dictionary gives at most as many as the text holds.
class HitsJson final : public HitSink {
 public:
  explicit HitsJson(const app::DictionarySet& set) : set_(set) {}

  void StartSlot(std::uint8_t slot) {
    slot_ = slot;
    slotHits_ = 0;
  }
  bool Take(std::string_view word, std::string_view translation) override {
    textSize_ += search::TranslationLineSize(word, translation);
    full_ = textSize_ > search::kTranslationTextSize;
    if (full_) return false;
    array_.push_back(HitJson(word, translation, slot_, set_));
    return ++slotHits_ < search::kTranslationTextLines;
  }
  bool Full() const { return full_; }
  const JsonDocument& Array() const { return array_; }

 private:
  const app::DictionarySet& set_;
  JsonDocument array_ = JsonDocument::array();
  std::size_t textSize_ = 0;
  std::uint8_t slot_ = 0;
  std::size_t slotHits_ = 0;
  bool full_ = false;
};

SearchOutcome PrintHitsJson(const Text& term, const app::DictionarySet& set) {
  HitsJson hits(set);
  SearchOutcome outcome;
  for (std::uint8_t s = set.LexCount(); s >= 1 && !hits.Full(); --s) {
    hits.StartSlot(s);
    if (!set.Lexicons()[s].SearchTranslations(term, hits, kNoPause)) outcome.allScanned = false;
  }
  PrintJson(hits.Array());
  outcome.found = !hits.Array().empty();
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
