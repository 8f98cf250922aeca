#pragma once

#include <cstddef>

#include "dict/editable_dictionary.h"

namespace quildo {

// What one edit changed in memory, so that it can be put back: the
// dictionary's state and how many of the change's writes came before it.
// The writes themselves reach the file only when the change is committed.
class EditUndo {
 public:
  explicit EditUndo(EditableDictionary& dict) : dict_(dict) {}

  // Records the state.
  void Begin();
  // Drops the writes made since Begin and restores the state.
  void Undo();
  // The index as it was at Begin.
  const IndexSlots& IndexAtBegin() const { return state_.Index; }

 private:
  EditableDictionary& dict_;
  EditableDictionary::State state_;
  std::size_t writes_ = 0;
};

}  // namespace quildo
