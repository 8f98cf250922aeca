#include "tools/quildo_tool/lookup_sequence.h"

#include <string>
#include <string_view>

#include "app/dictionary_set.h"
#include "search/lookup_job.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/lone_lookup.h"
#include "tools/quildo_tool/source_text.h"
#include "tools/quildo_tool/term_lines.h"

namespace quildo::tool {

namespace {

constexpr std::string_view kTermMark = "> ";

// For messages only; ReadSourceOperand still gets the name as it was given.
std::string SourceName(const std::string& source) {
  return source == kStandardInput ? std::string("standard input") : source;
}

// Has a meaning only when outcome.Posted is empty. A look-up that was carried out leaves the
// switch, and the list it left in job decides: no entries is "empty", otherwise "unchanged".
std::string_view WhyNotPosted(const search::LookupOutcome& outcome, const search::LookupJob& job) {
  switch (outcome.Run) {
    case search::LookupRun::Skipped:
      return "skipped";
    case search::LookupRun::Abandoned:
      return "abandoned, a dictionary stayed locked";
    case search::LookupRun::CarriedOut:
      break;
  }
  return job.State().List.Count == 0 ? "empty" : "unchanged";
}

void ShowLookup(const Text& term, std::uint8_t dispItems, search::LookupJob& job, const Terminal& terminal) {
  std::string heading(kTermMark);
  heading += term.view();
  terminal.PrintLine(heading);
  const search::LookupOutcome outcome = job.Run(term, dispItems);
  if (outcome.Posted) {
    terminal.PrintWindowText(outcome.Posted->ListText);
  } else {
    terminal.Report("(not posted: " + std::string(WhyNotPosted(outcome, job)) + ")");
  }
}

}  // namespace

// A line that cannot be taken is left out, as a term that was never typed:
// every other one is answered, in order.
int RunLookupSequence(const Invocation& invocation, const Terminal& terminal) {
  const std::string& sourceName = *invocation.termsSource;
  std::string source;
  if (!ReadSourceOperand(sourceName, terminal, source)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(invocation.operands, terminal, set)) return kExitFailure;
  PrepareLookUp(invocation, set);
  search::LookupJob job(set.Lexicons());
  job.SetFolding(Folds(invocation));
  const auto dispItems = static_cast<std::uint8_t>(invocation.count);
  const std::size_t leftOut = ForEachTerm(source, invocation.raw, SourceName(sourceName), terminal,
                                          [&](const Text& term) { ShowLookup(term, dispItems, job, terminal); });
  return leftOut == 0 ? kExitOk : kExitNegative;
}

}  // namespace quildo::tool
