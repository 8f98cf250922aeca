#include "dict/dictionary.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"
#include "tools/quildo_tool/result_text.h"

namespace quildo::tool {

int RunSearch(const Invocation& invocation, const Terminal& terminal) {
  Text term;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, term)) return kExitFailure;
  Dictionary dict;
  if (!OpenDictionaryOperand(invocation.operands[1], terminal, dict)) return kExitFailure;
  HitList hits;
  dict.SearchTranslations(term, hits);
  for (const HitNode& hit : hits) terminal.Print(TranslationLine(hit, terminal.LineEnd()));
  return kExitOk;
}

}  // namespace quildo::tool
