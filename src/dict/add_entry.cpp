// Adding an entry: finding its place, inserting it, splitting a full block.

#include "dict/editable_dictionary.h"
#include "dict/entry_codec.h"

namespace quildo {

namespace {

bool HoldsZeroByte(const Text& text) { return text.view().find('\0') != std::string_view::npos; }

// A headword must be a usable index key and sort below the upper sentinel;
// no text may hold the zero byte that ends it in the file.
bool ValidEntry(const Text& word, const Text& translation, const Text& example) {
  return !word.empty() && word < HighestWord() && !HoldsZeroByte(word) && !HoldsZeroByte(translation) &&
         !HoldsZeroByte(example);
}

}  // namespace

// Where the new entry goes: Cursor and BlockBuffer name the block and the
// position. NewBlock is set when the block is a new, empty one; KeyChanged
// when its index key was replaced by the word.
struct EditableDictionary::Place {
  bool NewBlock = false;
  bool KeyChanged = false;
};

EditResult EditableDictionary::AddEntry(const Text& word, const Text& translation, const Text& example) {
  return ApplyEdit({EditKind::Add, word, translation, example});
}

// What can be told of an entry before anything changes.
EditStep EditableDictionary::CheckNewEntry(const Text& word, const Text& translation, const Text& example) const {
  if (!ValidEntry(word, translation, example)) return EditStep::StopWith(EditOutcome::InvalidEntry);
  if (!FitsEmptyBlock(word, translation, example, BlockSize())) {
    return EditStep::StopWith(EditOutcome::EntryTooLarge, BlockSize());
  }
  return EditStep::GoOn();
}

EditResult EditableDictionary::AddLocked(const Text& word, const Text& translation, const Text& example) {
  if (const EditStep s = CheckNewEntry(word, translation, example); s.Stops()) return s.Outcome();
  replacedKeys_.clear();
  EditStep attempt = EditStep::GoOn();
  while (attempt.GoesOn()) {
    attempt = AddAttempt(word, translation, example);
  }
  const EditResult& result = attempt.Outcome();
  // A key replaced for a word that was not added would sort below its
  // block's first headword; later additions rely on the two being equal.
  if (result.Outcome != EditOutcome::Added) RestoreReplacedKeys();
  replacedKeys_.clear();
  return result;
}

EditStep EditableDictionary::AddAttempt(const Text& word, const Text& translation, const Text& example) {
  Place place;
  if (EditStep s = FindPlace(word, place); s.Stops()) return s;
  if (!place.NewBlock) {
    if (EditStep s = CheckBlockSound(); s.Stops()) return s;
  }
  const bool inserted = InsertEntryInBlock(word, translation, example);
  if (!inserted && place.NewBlock) {
    // Cannot happen for an entry that fits an empty block; never keep a slot
    // for a block that was not written.
    RemoveIndexSlot(Cursor.IndexPos);
    return EditStep::StopWith(EditOutcome::EntryTooLarge, BlockSize());
  }
  if (inserted) {
    // The index names the shorter key before the block holds the word, so
    // that a cut-short edit leaves a key below the block's first headword,
    // which look-ups and later edits accept.
    if (place.KeyChanged) {
      if (EditStep s = WriteIndexThenHeader(); s.Stops()) return s;
    }
    if (EditStep s = WriteBlock(Cursor.Block); s.Stops()) return s;
    return EditStep::StopWith(EditOutcome::Added);
  }
  SplitResult split = SplitBlock();
  switch (split.Outcome) {
    case SplitOutcome::Split:
      return EditStep::GoOn();  // another attempt, in the emptier block
    case SplitOutcome::NoIndexRoom:
      return EditStep::StopWith(EditOutcome::NoIndexRoom);
    case SplitOutcome::NoSplitPoint:
      return EditStep::StopWith(PlaceAlone(word, translation, example));
    case SplitOutcome::Stopped:
      break;
  }
  return EditStep::StopWith(std::move(split.Stop));
}

EditStep EditableDictionary::FindPlace(const Text& word, Place& place) {
  if (IndexCount() == 0) return PlaceInNewBlock(word, place);
  EntryCursor c;
  if (EditStep s = SeekFirstNotBelow(word, c); s.Stops()) return s;
  if (c.EntryPos != 1) return EditStep::GoOn();
  return PlaceAtBlockStart(word, c, place);
}

// The word sorts in front of the first entry of block c.IndexPos (or equals
// it). Equal, or at or above a key that is below the block's first headword:
// it goes in right there. Otherwise it becomes the block's first entry and
// key when it is shorter than the first headword (short keys save index
// room), or is appended to the block before, or starts a new first block.
EditStep EditableDictionary::PlaceAtBlockStart(const Text& word, const EntryCursor& c, Place& place) {
  const std::uint16_t k = c.IndexPos;
  if (word >= c.Word) return EditStep::GoOn();
  bool replacedHere = false;
  for (const IndexSlot& replaced : replacedKeys_) replacedHere = replacedHere || replaced.Block == c.Block;
  if (Index.Word(k) <= word && !replacedHere) return EditStep::GoOn();
  if (word.size() < c.Word.size()) {
    if (!ReplaceKey(k, word)) return EditStep::StopWith(EditOutcome::NoIndexRoom);
    ResetCursor();
    Cursor.IndexPos = k;
    Cursor.Block = c.Block;
    Cursor.Word = c.Word;
    place.KeyChanged = true;
    return EditStep::GoOn();
  }
  if (k == 1) return PlaceInNewBlock(word, place);
  Cursor.IndexPos = static_cast<std::uint16_t>(k - 1);
  Cursor.Block = Index.Block(k - 1);
  if (EditStep s = LoadBlockForEdit(Cursor.Block); s.Stops()) return s;
  SeekBlockEnd();
  return EditStep::GoOn();
}

EditStep EditableDictionary::PlaceInNewBlock(const Text& word, Place& place) {
  std::uint16_t block = 0;
  std::uint16_t position = 0;
  InsertIndexSlot(word, block, position);
  if (position == kNoIndexPosition) return EditStep::StopWith(EditOutcome::NoIndexRoom);
  ResetCursor();
  Cursor.IndexPos = position;
  Cursor.Block = block;
  BlockBuffer.fill(0);
  place.NewBlock = true;
  return EditStep::GoOn();
}

// The block holds one entry and the new one does not fit beside it: the new
// entry gets a block of its own, behind this one or, when it sorts before
// or equals the entry, in front of it. In front, this block's key is its
// first headword again.
EditResult EditableDictionary::PlaceAlone(const Text& word, const Text& translation, const Text& example) {
  const std::uint16_t k = Cursor.IndexPos;
  Cursor.EntryPos = 1;
  Cursor.PrevWord.Clear();
  DecodeEntry();
  const Text only = Cursor.Word;
  std::uint16_t position = static_cast<std::uint16_t>(k + 1);
  if (word <= only) {
    const IndexSlot old = Index.Slot(k);
    const std::vector<IndexSlot> replaced = replacedKeys_;
    std::erase_if(replacedKeys_, [&](const IndexSlot& r) { return r.Block == old.Block; });
    SetIndexWord(only, k);
    if (!RoomForSlot(word)) {
      SetIndexWord(old.FirstWord, k);
      replacedKeys_ = replaced;
      return EditResult::Of(EditOutcome::NoIndexRoom);
    }
    position = k;
  } else if (!RoomForSlot(word)) {
    return EditResult::Of(EditOutcome::NoIndexRoom);
  }
  std::uint16_t block = 0;
  InsertIndexSlotAt(word, position, block);
  ResetCursor();
  Cursor.IndexPos = position;
  Cursor.Block = block;
  BlockBuffer.fill(0);
  if (!InsertEntryInBlock(word, translation, example)) {
    RemoveIndexSlot(position);
    return EditResult::Of(EditOutcome::EntryTooLarge, BlockSize());
  }
  if (const EditStep s = WriteBlock(block); s.Stops()) return s.Outcome();
  return EditResult::Of(EditOutcome::Added);
}

}  // namespace quildo
