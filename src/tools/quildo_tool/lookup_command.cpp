#include "dict/dictionary.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"
#include "tools/quildo_tool/result_text.h"

namespace quildo::tool {

int RunLookup(const Invocation& invocation, const Terminal& terminal) {
  Text word;
  if (!ReadWordOperand(invocation.operands[0], invocation.raw, terminal, word)) return kExitFailure;
  Dictionary dict;
  if (!OpenDictionaryOperand(invocation.operands[1], terminal, dict)) return kExitFailure;
  EntryCursor saved;
  Dictionary::InitCursor(saved);
  dict.Lookup(word, saved);
  for (int listed = 0; listed < invocation.count; ++listed) {
    ResultEntry entry;
    bool found = false;
    dict.Next(entry, found);
    if (!found) break;
    terminal.Print(ListLine(entry, word, terminal.LineEnd()));
  }
  return kExitOk;
}

}  // namespace quildo::tool
