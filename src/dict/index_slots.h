#pragma once

// The index in memory, compact: the first words of the slots lie in the
// index area as it was read, or, once set later (the upper sentinel, and
// words that edits set), in a store of their own; each slot holds only its
// block number and where its first word lies. Opening a file thus keeps
// the area's bytes as they are instead of turning every entry into a
// fixed-size text. The area is a copy, or the file's own bytes in a
// read-only mapping, which costs no memory of the process's own.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dict/records.h"
#include "dict/text.h"
#include "os/file_mapping.h"

namespace quildo {

// One slot: its block and where its first word lies: at Offset in the
// area, or with kInStore set at Offset & ~kInStore in the store.
struct IndexSlotRef {
  static constexpr std::uint32_t kInStore = 0x80000000u;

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
  // A copy holds the area's bytes of its own, read in place or not.
  IndexSlots(const IndexSlots& other);
  IndexSlots& operator=(const IndexSlots& other);
  IndexSlots(IndexSlots&&) noexcept = default;
  IndexSlots& operator=(IndexSlots&&) noexcept = default;

  std::size_t size() const { return slots_.size(); }
  std::string_view Word(std::size_t i) const {
    const IndexSlotRef& slot = slots_[i];
    const std::uint8_t* base = (slot.Offset & IndexSlotRef::kInStore) != 0 ? store_.data() : area_;
    return {reinterpret_cast<const char*>(base) + (slot.Offset & ~IndexSlotRef::kInStore), slot.Length};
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

  // Takes area's bytes and a slot for every index entry in them, between
  // the two sentinels; the upper sentinel's block is the number of slots
  // before it. Returns what the walk of the area met.
  IndexWalk Read(std::vector<std::uint8_t> area);
  // The same for the size bytes at offset in mapping, which the slots then
  // read in place and keep until they are released.
  IndexWalk ReadInPlace(os::FileMapping mapping, std::uint64_t offset, std::size_t size);
  // Whether the slots are those that Read or ReadInPlace found, unchanged.
  bool AsRead() const { return asRead_; }
  // Whether the file was cut under the area read in place, so that some of
  // its words now read as zeros.
  bool AreaCut() const { return areaMapping_.Cut(); }
  // Back to the two sentinels, giving the memory back.
  void Release();

 private:
  IndexWalk ReadArea(std::span<const std::uint8_t> area);
  // Appends word's bytes to the store; where they start, with kInStore.
  std::uint32_t Store(const Text& word);
  // Writes the store anew with the words of the slots only, once the words
  // that edits replaced take more room than those in use.
  void DropUnusedWords();

  // The area: a copy, or the bytes of a mapping, or nothing.
  std::vector<std::uint8_t> areaCopy_;
  os::FileMapping areaMapping_;
  const std::uint8_t* area_ = nullptr;
  std::size_t areaSize_ = 0;
  std::vector<std::uint8_t> store_;
  std::vector<IndexSlotRef> slots_;
  std::size_t unusedBytes_ = 0;  // bytes of area and store that no slot uses
  bool asRead_ = false;
};

}  // namespace quildo
