// Deleting an entry, and changing one as a deletion and an addition that
// stand or fall together.

#include "dict/editable_dictionary.h"
#include "dict/entry_layout.h"

namespace quildo {

EditResult EditableDictionary::DeleteEntry(const Text& word) {
  return ApplyEdit({EditKind::Delete, word, Text(), Text()});
}

EditResult EditableDictionary::ModifyEntry(const Text& word, const Text& translation, const Text& example) {
  return ApplyEdit({EditKind::Modify, word, translation, example});
}

EditResult EditableDictionary::DeleteLocked(const Text& word, const Text* current) {
  if (IndexCount() == 0) return EditResult::Of(EditOutcome::NotFound);
  EntryCursor c;
  if (const EditStep s = SeekFirstNotBelow(word, c); s.Stops()) return s.Outcome();
  if (current != nullptr) {
    if (const EditStep s = SeekEntryOf(word, *current, c); s.Stops()) return s.Outcome();
  }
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

EditResult EditableDictionary::ModifyLocked(const Text& word, const Text& translation, const Text& example,
                                            const Text* current) {
  // An entry that can never be added is refused before the deletion, so
  // that the reason given is the entry's own.
  if (const EditStep s = CheckNewEntry(word, translation, example); s.Stops()) return s.Outcome();
  const EditResult deleted = DeleteLocked(word, current);
  if (deleted.Outcome != EditOutcome::Deleted && deleted.Outcome != EditOutcome::NotFound) return deleted;
  if (const EditStep s = WriteHeaderLocked(); s.Stops()) return s.Outcome();
  if (const EditStep s = WriteIndexLocked(); s.Stops()) return s.Outcome();
  EditResult added = AddLocked(word, translation, example);
  if (added.Outcome != EditOutcome::Added) return added;
  return EditResult::Of(deleted.Outcome == EditOutcome::Deleted ? EditOutcome::Modified : EditOutcome::Added);
}

// Leaves Cursor and c on the entry, or on one of another headword (or a
// block's end) when word has none with that translation.
EditStep EditableDictionary::SeekEntryOf(const Text& word, const Text& current, EntryCursor& c) {
  for (;;) {
    if (Cursor.EntryLength == 0) {
      if (Cursor.IndexPos >= IndexCount()) break;
      if (const EditStep s = MoveToBlockStart(static_cast<std::uint16_t>(Cursor.IndexPos + 1)); s.Stops()) return s;
      // The walk reads every entry of the block it moves into.
      if (const EditStep s = CheckBlockSound(); s.Stops()) return s;
      continue;
    }
    if (Cursor.Word != word || TranslationAtCursorIs(current)) break;
    AdvanceCursor();
  }
  c = Cursor;
  return EditStep::GoOn();
}

// Compared as a look-up gives the translation: cut at a text's capacity.
bool EditableDictionary::TranslationAtCursorIs(const Text& translation) const {
  const EntryLayout entry = ReadEntryLayout(BlockBuffer.data(), BlockSize(), Cursor.EntryPos, true);
  if (entry.AtEnd()) return false;
  Text held;
  held.Assign(BlockBuffer.data() + entry.TranslationPos - 1, entry.TranslationLength);
  return held == translation;
}

}  // namespace quildo
