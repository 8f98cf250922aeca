#pragma once

// The index in memory, compact: the first words of all slots lie in one
// byte store (the index area as it was read, with the words that edits set
// behind it), and each slot holds only its block number and where its first
// word lies in the store. Opening a file thus keeps the area's bytes as
// they are instead of turning every entry into a fixed-size text. The store
// is the process's own copy: another program's edit rewrites the file's
// area while the slots are read, and must not change the words under them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dict/records.h"
#include "dict/text.h"

namespace quildo {

// One slot: its block and where its first word lies in the store.
struct IndexSlotRef {
  std::uint32_t Offset = 0;
  std::uint16_t Block = 0;
  std::uint8_t Length = 0;
};

struct IndexWalk;

// Slot 0 is the lower sentinel (the empty word), the last slot the upper
// one (HighestWord()); the entries of the index lie between them.
class IndexSlots {
 public:
  // The two sentinels only.
  IndexSlots();

  std::size_t size() const { return slots_.size(); }
  std::string_view Word(std::size_t i) const {
    const IndexSlotRef& slot = slots_[i];
    return {reinterpret_cast<const char*>(store_.data()) + slot.Offset, slot.Length};
  }
  std::uint16_t Block(std::size_t i) const { return slots_[i].Block; }
  // The slot as a copy: its first word as a Text and its block.
  IndexSlot Slot(std::size_t i) const { return IndexSlot{Text(Word(i)), Block(i)}; }

  void SetBlock(std::size_t i, std::uint16_t block) {
    slots_[i].Block = block;
    asRead_ = false;
  }
  void SetWord(std::size_t i, const Text& word);
  void Insert(std::size_t i, const Text& word, std::uint16_t block);
  void Erase(std::size_t i);

  // Takes area's bytes as the store and a slot for every index entry in
  // them, between the two sentinels; the upper sentinel's block is the
  // number of slots before it. Returns what the walk of the area met.
  IndexWalk Read(std::vector<std::uint8_t> area);
  // A zeroed buffer of the given size for an index area that Read will
  // take, with room for what Read puts behind the area: the store is then
  // never moved, and its pages are not touched twice.
  static std::vector<std::uint8_t> AreaBuffer(std::size_t bytes);
  // Whether the slots are those that Read found, unchanged.
  bool AsRead() const { return asRead_; }
  // Back to the two sentinels, giving the memory back.
  void Release();

 private:
  // Appends word's bytes to the store; the offset where they start.
  std::uint32_t Store(const Text& word);
  // Writes the store anew with the words of the slots only, once the words
  // that edits replaced take more room than those in use.
  void DropUnusedWords();

  std::vector<std::uint8_t> store_;
  std::vector<IndexSlotRef> slots_;
  std::size_t unusedBytes_ = 0;  // bytes of the store that no slot uses
  bool asRead_ = false;
};

}  // namespace quildo
