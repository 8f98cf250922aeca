// lookup --match: every headword of the dictionaries that a pattern takes,
// with no cap but the one asked for, the count on standard error.

#include <span>
#include <string>

#include "app/dictionary_set.h"
#include "search/headword_scan.h"
#include "tools/quildo_tool/count_text.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/json_results.h"
#include "tools/quildo_tool/match_command.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

namespace {

// Lines are written in chunks of about this many bytes: a pattern may take
// every entry of eight dictionaries.
constexpr std::size_t kPrintChunk = 64 * 1024;

// Counts every match and lists those within the limit, as lookup's lines
// or as its JSON objects.
class MatchPrinter final : public search::MatchSink {
 public:
  MatchPrinter(const Invocation& invocation, const Text& pattern, const app::DictionarySet& set,
               const Terminal& terminal)
      : invocation_(invocation), pattern_(pattern), set_(set), terminal_(terminal) {}

  bool Take(const ResultEntry& entry) override {
    if (invocation_.limit && listed_ == *invocation_.limit) return true;
    ++listed_;
    if (invocation_.json) {
      json_.push_back(MatchJson(entry, pattern_, set_));
      return true;
    }
    text_.push_back(entry.Word == pattern_ ? '*' : ' ');
    text_.append(entry.Word.view());
    text_.push_back(' ');
    text_.append(entry.Translation.view());
    text_.append("\r\n");
    if (text_.size() >= kPrintChunk) Flush();
    return true;
  }
  void Finish() {
    if (invocation_.json) PrintJson(json_);
    Flush();
  }
  std::size_t Listed() const { return listed_; }

 private:
  void Flush() {
    terminal_.PrintWindowText(text_);
    text_.clear();
  }

  const Invocation& invocation_;
  const Text& pattern_;
  const app::DictionarySet& set_;
  const Terminal& terminal_;
  std::string text_;
  JsonDocument json_ = JsonDocument::array();
  std::size_t listed_ = 0;
};

std::string CountLine(std::size_t matches, std::size_t listed) {
  std::string line = Counted(matches, "match", "matches");
  if (listed < matches) line += ", " + std::to_string(matches - listed) + " not listed (--limit)";
  return line;
}

}  // namespace

int RunMatch(const Invocation& invocation, const Terminal& terminal) {
  Text pattern;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, pattern)) return kExitFailure;
  search::MatchRequest request{*invocation.match, std::string(pattern.view()), !invocation.noFold};
  search::MatcherOrProblem made = search::HeadwordMatcher::Make(request);
  if (!made.Matcher) {
    terminal.Complain("bad pattern: " + made.Problem);
    return kExitFailure;
  }
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  MatchPrinter printer(invocation, pattern, set, terminal);
  const search::MatchScanOutcome outcome = search::ScanMatches(*made.Matcher, set.Lexicons(), printer);
  printer.Finish();
  terminal.Complain(CountLine(outcome.Matches, printer.Listed()));
  if (!outcome.AllScanned) {
    terminal.Complain("a dictionary stayed locked and was not searched to its end");
    return kExitFailure;
  }
  if (outcome.Changed) {
    terminal.Complain("a dictionary changed while it was read; the list may miss or repeat entries, so run again");
    return kExitFailure;
  }
  return outcome.Matches == 0 ? kExitNegative : kExitOk;
}

}  // namespace quildo::tool
