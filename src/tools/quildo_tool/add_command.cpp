/*
 * Runs one add edit: reads the operands, opens the file and applies the request, returning an exit
 * code at the first step that fails.
 */
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/edit_session.h"
#include "tools/quildo_tool/exit_codes.h"

namespace quildo::tool {

int RunAdd(const Invocation& invocation, const Terminal& terminal) {
  EditOperands operands;
  // Comes before the file is opened, so a refused operand leaves the dictionary untouched.
  if (!ReadEditOperands(invocation, true, terminal, operands)) return kExitFailure;
  EditableDictionary dict;
  if (const int code = OpenForEditing(operands.path, terminal, dict); code != kExitOk) return code;
  const EditRequest request{EditKind::Add, operands.word, operands.translation, operands.example};
  return RunEdit(dict, request, operands, kAddWording, terminal);
}

}  // namespace quildo::tool
