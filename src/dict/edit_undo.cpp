#include "dict/edit_undo.h"

namespace quildo {

void EditUndo::Begin() {
  state_ = dict_.Snapshot();
  writes_ = dict_.file_.PendingWrites();
}

void EditUndo::Undo() {
  dict_.file_.RollBack(writes_);
  dict_.Restore(state_);
}

}  // namespace quildo
