#pragma once

#include <array>
#include <cstdint>

#include "dict/dictionary.h"

namespace quildo::search {

class FoldedIndexes;

// Slots of the dictionary set: at most eight.
inline constexpr std::uint8_t kMaxLexCount = 8;

// The dictionaries a search reads, by slot 1..Count: slot 1 the main one,
// then the additional ones in their order. The set owns them; a search only
// reads through this view.
struct LexSlots {
  std::array<Dictionary*, kMaxLexCount + 1> Slot{};  // Slot[0] unused
  std::uint8_t Count = 0;
  // The slots' folded indexes, where the owner of the set keeps them.
  FoldedIndexes* Folded = nullptr;

  Dictionary& operator[](std::uint8_t slot) const { return *Slot[slot]; }
};

}  // namespace quildo::search
