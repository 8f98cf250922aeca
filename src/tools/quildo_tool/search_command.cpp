#include <span>

#include "app/dictionary_set.h"
#include "search/translation_job.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/dictionary_list.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"

namespace quildo::tool {

int RunSearch(const Invocation& invocation, const Terminal& terminal) {
  Text term;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, term)) return kExitFailure;
  app::DictionarySet set;
  if (!OpenDictionaryList(std::span(invocation.operands).subspan(1), terminal, set)) return kExitFailure;
  // Nobody waits at a terminal for the window to keep answering.
  const search::TranslationOutcome outcome = search::RunTranslationSearch(term, set.Lexicons(), ScanPause::None);
  terminal.PrintWindowText(outcome.TranslationText);
  if (!outcome.AllScanned) {
    terminal.Complain("a dictionary stayed locked and was not searched");
    return kExitFailure;
  }
  return outcome.TranslationText.empty() ? kExitNegative : kExitOk;
}

}  // namespace quildo::tool
