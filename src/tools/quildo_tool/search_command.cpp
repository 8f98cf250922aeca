#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "app/dictionary_set.h"
#include "search/search_text.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// Nobody waits at a terminal for the window to keep answering.
constexpr ScanPause kNoPause = ScanPause::None;

constexpr std::string_view kNotShownNote = " more hits not shown; search --all lists them";

// Shows the hits that the window's translation text would hold, or with
// all every hit, each as the scan gives it, so that --all needs no memory
// for what it has already printed.
class HitPrinter : public HitSink {
 public:
  explicit HitPrinter(bool all) : all_(all) {}

  void StartSlot(std::uint8_t slot) { slot_ = slot; }
  bool Take(std::string_view word, std::string_view translation) override {
    if (!all_ && !room_.Take(word, translation)) return false;
    Show(word, translation, slot_);
    found_ = true;
    return true;
  }
  void Skip(std::size_t hits) override { room_.Skip(hits); }
  bool Found() const { return found_; }
  std::size_t NotShown() const { return room_.NotShown(); }

 protected:
  ~HitPrinter() = default;
  virtual void Show(std::string_view word, std::string_view translation, std::uint8_t slot) = 0;

 private:
  bool all_;
  std::string text_;
  search::TranslationTextWriter room_{text_};
  std::uint8_t slot_ = 0;
  bool found_ = false;
};

// The lines of the translation text, each printed as it comes (converting
// larger pieces at a time measured slower).
class HitLines final : public HitPrinter {
 public:
  HitLines(bool all, const Terminal& terminal) : HitPrinter(all), terminal_(terminal) {}

 private:
  void Show(std::string_view word, std::string_view translation, std::uint8_t /*slot*/) override {
    line_.clear();
    search::AppendTranslationLine(line_, word, translation);
    terminal_.PrintWindowText(line_);
  }
  const Terminal& terminal_;
  std::string line_;
};

// An object a line, each with its dictionary's slot.
class HitObjects final : public HitPrinter {
 public:
  HitObjects(bool all, const app::DictionarySet& set) : HitPrinter(all), set_(set) {}
  void Finish() { array_.Finish(); }

 private:
  void Show(std::string_view word, std::string_view translation, std::uint8_t slot) override {
    array_.Add(HitJson(word, translation, slot, set_));
  }
  const app::DictionarySet& set_;
  JsonArrayPrinter array_;
};

struct SearchOutcome {
  bool allScanned = true;  // false when a dictionary stayed locked
  bool found = false;
  std::size_t notShown = 0;
};

// As the window scans: the dictionaries from the last slot down, each
// from its end.
SearchOutcome ScanAll(const Text& term, const app::DictionarySet& set, TermMatch match, HitPrinter& hits) {
  SearchOutcome outcome;
  for (std::uint8_t s = set.LexCount(); s >= 1; --s) {
    hits.StartSlot(s);
    if (!set.Lexicons()[s].SearchTranslations(term, hits, kNoPause, match)) outcome.allScanned = false;
  }
  outcome.found = hits.Found();
  outcome.notShown = hits.NotShown();
  return outcome;
}

SearchOutcome PrintHits(const Text& term, const app::DictionarySet& set, const Invocation& invocation,
                        const Terminal& terminal) {
  const TermMatch match = invocation.wholeWord ? TermMatch::WholeWord : TermMatch::Anywhere;
  if (!invocation.json) {
    HitLines lines(invocation.all, terminal);
    return ScanAll(term, set, match, lines);
  }
  HitObjects objects(invocation.all, set);
  const SearchOutcome outcome = ScanAll(term, set, match, objects);
  objects.Finish();
  return outcome;
}

}  // namespace

int RunSearch(const Invocation& invocation, const Terminal& terminal) {
  Text term;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, term)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  const SearchOutcome outcome = PrintHits(term, set, invocation, terminal);
  std::fflush(stdout);  // the note comes after the hits it speaks of
  if (outcome.notShown > 0) terminal.Note(std::to_string(outcome.notShown) + std::string(kNotShownNote));
  if (!outcome.allScanned) {
    terminal.Complain("a dictionary stayed locked and was not searched");
    return kExitFailure;
  }
  return outcome.found ? kExitOk : kExitNegative;
}

}  // namespace quildo::tool
