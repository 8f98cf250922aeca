#include "tools/quildo_tool/commands.h"
#include "tools/quildo_tool/edit_session.h"
#include "tools/quildo_tool/exit_codes.h"

namespace quildo::tool {

// The first entry with the word is replaced: deleted, then added anew, and
// put back as it was when the new one cannot be added. A word that is not
// there is added.
int RunModify(const Invocation& invocation, const Terminal& terminal) {
  EditOperands operands;
  if (!ReadEditOperands(invocation, true, terminal, operands)) return kExitFailure;
  EditableDictionary dict;
  if (const int code = OpenForEditing(operands.path, terminal, dict); code != kExitOk) return code;
  const EditRequest request{EditKind::Modify, operands.word, operands.translation, operands.example};
  return RunEdit(dict, request, operands, kModifyWording, terminal);
}

}  // namespace quildo::tool
