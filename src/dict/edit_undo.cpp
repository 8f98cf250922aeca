#include "dict/edit_undo.h"

namespace quildo {

// Both run inside an edit, under the hold of the dictionary's lock that
// the edit keeps from start to end.
void EditUndo::Begin() {
  dict_.AssertLockHeld();
  state_ = dict_.Snapshot();
  writes_ = dict_.file_.PendingWrites();
}

void EditUndo::Undo() {
  dict_.AssertLockHeld();
  dict_.file_.RollBack(writes_);
  dict_.Restore(state_);
}

}  // namespace quildo
