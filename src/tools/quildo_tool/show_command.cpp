#include "dict/dictionary.h"
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/exit_codes.h"
#include "tools/quildo_tool/operands.h"
#include "tools/quildo_tool/result_text.h"

namespace quildo::tool {

int RunShow(const Invocation& invocation, const Terminal& terminal) {
  const std::string& argument = invocation.operands[0];
  const std::string& path = invocation.operands[1];
  Text word;
  if (!ReadWordOperand(argument, invocation.raw, terminal, word)) return kExitFailure;
  Dictionary dict;
  if (!OpenDictionaryOperand(path, terminal, dict)) return kExitFailure;
  EntryCursor saved;
  Dictionary::InitCursor(saved);
  dict.Lookup(word, saved);
  ResultEntry entry;
  bool found = false;
  dict.Next(entry, found);
  if (!found) {
    terminal.Complain("no entry of " + path + " follows \"" + argument + "\"");
    return kExitNegative;
  }
  if (entry.ExtType != 0) dict.FetchExample(entry);
  else entry.Example.Clear();
  // The details text ends right after the example; a terminal wants the
  // line ended.
  terminal.PrintLine(DetailsText(entry, terminal.LineEnd()));
  return kExitOk;
}

}  // namespace quildo::tool
