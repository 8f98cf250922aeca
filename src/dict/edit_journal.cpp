/*
 * Rewinds an edit to a snapshot; the overlay only shrinks, as CommitChange may have emptied it.
 */
#include "dict/edit_journal.h"

namespace quildo {

void EditJournal::Begin() {
  state_ = dict_.Snapshot();
  writes_ = dict_.overlay_.size();
}

void EditJournal::Undo() {
  if (dict_.overlay_.size() > writes_) dict_.overlay_.resize(writes_);
  dict_.Restore(state_);
}

}  // namespace quildo
