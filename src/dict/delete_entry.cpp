// Deleting an entry, and changing one as a deletion and an addition that
// stand or fall together.

#include "dict/editable_dictionary.h"

namespace quildo {

EditResult EditableDictionary::DeleteEntry(const Text& word) {
  return ApplyEdit({EditKind::Delete, word, Text(), Text()});
}

EditResult EditableDictionary::ModifyEntry(const Text& word, const Text& translation, const Text& example) {
  return ApplyEdit({EditKind::Modify, word, translation, example});
}

EditResult EditableDictionary::DeleteLocked(const Text& word) {
  if (IndexCount() == 0) return EditResult::Of(EditOutcome::NotFound);
  EntryCursor c;
  if (const EditStep s = SeekFirstNotBelow(word, c); s.Stops()) return s.Outcome();
  if (c.EntryLength == 0 || c.Word != word) return EditResult::Of(EditOutcome::NotFound);
  if (const EditStep s = CheckBlockSound(); s.Stops()) return s.Outcome();
  const std::uint16_t k = c.IndexPos;
  const bool first = c.EntryPos == 1;
  const Text next = FollowingWord();
  if (first && !next.empty()) {
    // The next headword becomes the key; a longer one must still fit.
    const Text old(Index.Word(k));
    SetIndexWord(next, k);
    const bool fits = IndexAreaBytes() <= IndexSize();
    SetIndexWord(old, k);
    if (!fits) return EditResult::Of(EditOutcome::NoIndexRoom);
  }
  Text removedNext;
  RemoveEntryAtCursor(removedNext);
  if (first && !next.empty()) {
    SetIndexWord(next, k);
  } else if (first) {
    // An emptied block leaves the index before its end mark is written, so
    // that no index ever names a block without entries.
    RemoveIndexSlot(k);
    if (const EditStep s = WriteIndexThenHeader(); s.Stops()) return s.Outcome();
  }
  if (const EditStep s = WriteBlock(Cursor.Block); s.Stops()) return s.Outcome();
  return EditResult::Of(EditOutcome::Deleted);
}

EditResult EditableDictionary::ModifyLocked(const Text& word, const Text& translation, const Text& example) {
  // An entry that can never be added is refused before the deletion, so
  // that the reason given is the entry's own.
  if (const EditStep s = CheckNewEntry(word, translation, example); s.Stops()) return s.Outcome();
  const EditResult deleted = DeleteLocked(word);
  if (deleted.Outcome != EditOutcome::Deleted && deleted.Outcome != EditOutcome::NotFound) return deleted;
  if (const EditStep s = WriteHeaderLocked(); s.Stops()) return s.Outcome();
  if (const EditStep s = WriteIndexLocked(); s.Stops()) return s.Outcome();
  EditResult added = AddLocked(word, translation, example);
  if (added.Outcome != EditOutcome::Added) return added;
  return EditResult::Of(deleted.Outcome == EditOutcome::Deleted ? EditOutcome::Modified : EditOutcome::Added);
}

}  // namespace quildo
