#pragma once

#include <cstdint>
#include <vector>

#include "dict/editable_dictionary.h"

namespace quildo {

// What one edit overwrote, so that it can be put back: the file's length,
// the bytes each write replaced, and the dictionary's state in memory.
class EditJournal {
 public:
  explicit EditJournal(EditableDictionary& dict) : dict_(dict) {}

  // Records the length and the state; 0 or errno.
  [[nodiscard]] int Begin();
  // Keeps the bytes that a write of count bytes at offset will replace;
  // 0 or errno.
  [[nodiscard]] int Save(std::uint32_t offset, std::size_t count);
  // Writes back what was saved, newest first, cuts the file to its old
  // length, flushes it, and restores the state. 0 or the first errno.
  [[nodiscard]] int Undo();

 private:
  struct SavedBytes {
    std::uint32_t Offset = 0;
    std::vector<std::uint8_t> Bytes;
  };

  EditableDictionary& dict_;
  EditableDictionary::State state_;
  std::uint64_t length_ = 0;
  std::vector<SavedBytes> saved_;
};

}  // namespace quildo
