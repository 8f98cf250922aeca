/*
 * Runs one delete edit through the same three steps as an add: operands, opening, edit.
 */
#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/edit_session.h"
#include "tools/quildo_tool/exit_codes.h"

namespace quildo::tool {

int RunDelete(const Invocation& invocation, const Terminal& terminal) {
  EditOperands operands;
  if (!ReadEditOperands(invocation, false, terminal, operands)) return kExitFailure;
  EditableDictionary dict;
  if (const int code = OpenForEditing(operands.path, terminal, dict); code != kExitOk) return code;
  // ReadEditOperands was told to stop after the word, so translation and example are still as
  // EditOperands began them.
  const EditRequest request{EditKind::Delete, operands.word, operands.translation, operands.example};
  return RunEdit(dict, request, operands, kDeleteWording, terminal);
}

}  // namespace quildo::tool
