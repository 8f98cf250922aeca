/*
 * Keeps the first words of an index as bytes in two places, the area as it was read and a store
 * that grows, with slots that refer into them. Reading releases the old state first, then fills
 * the slots between the two sentinels. Edits append new words to the store and only count the old
 * bytes as unused, until enough have piled up for the words in use to be written into a fresh
 * store.
 */
#include "dict/index_slots.h"

#include <algorithm>

#include "dict/index_codec.h"

namespace quildo {

namespace {

// Below this many unused bytes the words are never written anew: a few
// edits leave little behind.
constexpr std::size_t kUnusedFloor = 4096;

}  // namespace

IndexSlots::IndexSlots() { Release(); }

IndexSlots::IndexSlots(const IndexSlots& other) { *this = other; }

IndexSlots& IndexSlots::operator=(const IndexSlots& other) {
  if (this == &other) return *this;
  areaMapping_.Unmap();
  // The area is copied whole, so the offsets in the copied slots stay valid; area_ must then point
  // at this object's bytes, not at the other's.
  areaCopy_.assign(other.area_, other.area_ + other.areaSize_);
  area_ = areaCopy_.data();
  areaSize_ = other.areaSize_;
  store_ = other.store_;
  slots_ = other.slots_;
  unusedBytes_ = other.unusedBytes_;
  asRead_ = other.asRead_;
  return *this;
}

void IndexSlots::Release() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(areaCopy_);
  areaMapping_.Unmap();
  area_ = nullptr;
  areaSize_ = 0;
  std::vector<std::uint8_t>().swap(store_);
  std::vector<IndexSlotRef>().swap(slots_);
  unusedBytes_ = 0;
  asRead_ = false;
  slots_.push_back(IndexSlotRef{0, 0, 0});
  slots_.push_back(IndexSlotRef{Store(HighestWord()), 1, static_cast<std::uint8_t>(HighestWord().size())});
}

IndexWalk IndexSlots::Read(std::vector<std::uint8_t> area) {
  Release();
  areaCopy_ = std::move(area);
  return ReadArea(areaCopy_);
}

IndexWalk IndexSlots::ReadInPlace(os::FileMapping mapping, std::uint64_t offset, std::size_t size) {
  Release();
  // The address is taken before the mapping is moved in. On null the slots stay at the two
  // sentinels and the walk reports no terminator.
  const std::uint8_t* bytes = mapping.Bytes(offset, size);
  if (bytes == nullptr) return {};
  areaMapping_ = std::move(mapping);
  return ReadArea({bytes, size});
}

IndexWalk IndexSlots::ReadArea(std::span<const std::uint8_t> area) {
  area_ = area.data();
  areaSize_ = area.size();
  // Release put the upper sentinel's word in the store, so this reference stays good while the
  // slots are cleared.
  const IndexSlotRef upper = slots_.back();
  slots_.clear();
  // Room for as many slots as the area can hold, so that the slots are
  // never moved while they are read.
  slots_.reserve(std::min(area.size() / format::kIndexTerminatorSize, format::kMaxIndexEntries) + 2);
  slots_.push_back(IndexSlotRef{0, 0, 0});
  const IndexWalk walk = DecodeIndex(area, slots_);
  // The area's bytes past the walk are filler; they stay, as few as they are.
  slots_.push_back(IndexSlotRef{upper.Offset, static_cast<std::uint16_t>(slots_.size()), upper.Length});
  asRead_ = true;
  return walk;
}

std::uint32_t IndexSlots::Store(const Text& word) {
  const auto offset = static_cast<std::uint32_t>(store_.size());
  store_.insert(store_.end(), word.data(), word.data() + word.size());
  return offset | IndexSlotRef::kInStore;
}

void IndexSlots::SetWord(std::size_t i, const Text& word) {
  asRead_ = false;
  // The old length must be counted before it is overwritten below.
  unusedBytes_ += slots_[i].Length;
  slots_[i].Offset = Store(word);
  slots_[i].Length = static_cast<std::uint8_t>(word.size());
  DropUnusedWords();
}

void IndexSlots::Insert(std::size_t i, const Text& word, std::uint16_t block) {
  asRead_ = false;
  const IndexSlotRef slot{Store(word), block, static_cast<std::uint8_t>(word.size())};
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(i), slot);
}

void IndexSlots::Erase(std::size_t i) {
  asRead_ = false;
  unusedBytes_ += slots_[i].Length;
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
  DropUnusedWords();
}

void IndexSlots::DropUnusedWords() {
  // With area and store at 12000 bytes together, the rewrite waits for 6000 unused bytes; at 6000
  // together, the floor of 4096 decides.
  if (unusedBytes_ < kUnusedFloor || unusedBytes_ < (areaSize_ + store_.size()) / 2) return;
  std::vector<std::uint8_t> kept;
  kept.reserve(areaSize_ + store_.size() - unusedBytes_);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // This still reads the old area or store, so both must stay in place until the loop is done.
    const std::string_view word = Word(i);
    const auto offset = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), word.begin(), word.end());
    slots_[i].Offset = offset | IndexSlotRef::kInStore;
  }
  // Every word now lies in the store: the area is no longer needed.
  std::vector<std::uint8_t>().swap(areaCopy_);
  areaMapping_.Unmap();
  area_ = nullptr;
  areaSize_ = 0;
  store_ = std::move(kept);
  unusedBytes_ = 0;
}

}  // namespace quildo
