// Keeping a dictionary in step with its file while other programs change,
// replace or interrupt edits of it.

#include "dict/dictionary.h"

namespace quildo {

void Dictionary::LoadFromFile() {
  const bool unlock = file_.BeginLoad(LockWait());
  ReadHeader();
  LoadIndex();  // virtual: a derived dictionary builds its own state too
  // The head a racy stamp keeps: the header and the index area, or the
  // header and a byte where the index cannot be read.
  file_.EndLoad(unlock, format::kIndexAreaOffset + (status_.Ok() ? HeaderWord(format::kIndexSizeOffset) : 1));
}

void Dictionary::Reload(bool reopen) {
  ++generation_;
  if (reopen) {
    OpenFile(file_.Access());
    return;
  }
  status_ = {};
  LoadFromFile();
  ForgetBlocks();
}

bool Dictionary::FollowFile(std::int64_t& clockNs) {
  if (file_.InChange() || FileName.empty()) return false;
  // A reading from a little before moves the millisecond that look-ups
  // share a check by as much as it is old, no more; a stamp taken with it
  // counts as older, hence racy for longer, which errs on the safe side.
  const std::int64_t asked = clockNs;
  // Look-ups of one burst of typing share a check: no one can tell a change
  // made this close before a look-up from one made just after it.
  if (!file_.LookDue(asked)) return false;
  const bool reloaded = CheckFile(asked);
  clockNs = FollowClockNs();
  return reloaded;
}

bool Dictionary::CheckFile(std::int64_t asked) {
  switch (file_.Look(asked)) {
    case FileChange::None:
      return false;
    case FileChange::Blocks:
      // Readers read their blocks afresh.
      ForgetBlocks();
      return false;
    case FileChange::Content:
      Reload(false);
      return true;
    case FileChange::Replaced:
      Reload(true);
      return true;
  }
  return false;
}

}  // namespace quildo
