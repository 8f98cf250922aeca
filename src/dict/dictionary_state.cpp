// The dictionary's state as callers on any thread read it: each call takes
// the lock for the moment it reads, since a look-up on another thread may
// read the file again meanwhile.

#include <cassert>

#include "dict/dictionary.h"
#include "dict/lock_hold.h"

namespace quildo {

bool Dictionary::InterruptedEdit() const {
  const UntimedHold hold(Lock());
  return file_.InterruptedEdit();
}

JournalNote Dictionary::UnappliedJournal() const {
  const UntimedHold hold(Lock());
  return file_.UnappliedJournal();
}

std::string Dictionary::JournalPath() const {
  const UntimedHold hold(Lock());
  return file_.JournalPath();
}

std::string Dictionary::ResolvedName() const {
  const UntimedHold hold(Lock());
  return file_.ResolvedName();
}

bool Dictionary::ReadsBlocksFromMapping() const {
  const UntimedHold hold(Lock());
  return file_.ReadsBlocksFromMapping();
}

DictionaryStatus Dictionary::Status() const {
  const UntimedHold hold(Lock());
  return status_;
}

std::uint16_t Dictionary::LockedHeaderWord(std::size_t offset) const {
  const UntimedHold hold(Lock());
  return HeaderWord(offset);
}

std::uint16_t Dictionary::IndexCount() const {
  const UntimedHold hold(Lock());
  return IndexCountLocked();
}

std::uint16_t Dictionary::EntryCount() const {
  const UntimedHold hold(Lock());
  return entryCount_;
}

std::uint16_t Dictionary::BlockCount() const {
  const UntimedHold hold(Lock());
  return blockCount_;
}

IndexSlot Dictionary::IndexAt(std::uint16_t position) const {
  const UntimedHold hold(Lock());
  return Index.Slot(position);
}

std::uint16_t Dictionary::IndexBlock(std::uint16_t position) const {
  const UntimedHold hold(Lock());
  return Index.Block(position);
}

std::int64_t Dictionary::FileSize() const {
  const UntimedHold hold(Lock());
  return file_.Size();
}

void Dictionary::AssertLockHeld() const { assert(lock_.HeldByThisThread()); }

}  // namespace quildo
