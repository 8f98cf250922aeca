#include "dict/index_slots.h"

#include <algorithm>

#include "dict/index_codec.h"

namespace quildo {

namespace {

// Below this many unused bytes the store is never written anew: a few edits
// leave little behind.
constexpr std::size_t kUnusedFloor = 4096;

}  // namespace

IndexSlots::IndexSlots() { Release(); }

void IndexSlots::Release() {
  std::vector<std::uint8_t>().swap(store_);
  std::vector<IndexSlotRef>().swap(slots_);
  unusedBytes_ = 0;
  asRead_ = false;
  slots_.push_back(IndexSlotRef{0, 0, 0});
  slots_.push_back(IndexSlotRef{Store(HighestWord()), 1, static_cast<std::uint8_t>(HighestWord().size())});
}

std::vector<std::uint8_t> IndexSlots::AreaBuffer(std::size_t bytes) {
  std::vector<std::uint8_t> area;
  area.reserve(bytes + HighestWord().size());
  area.resize(bytes);
  return area;
}

IndexWalk IndexSlots::Read(std::vector<std::uint8_t> area) {
  store_ = std::move(area);
  unusedBytes_ = 0;
  slots_.clear();
  // Room for as many slots as the area can hold, so that the slots are
  // never moved while they are read.
  slots_.reserve(std::min(store_.size() / format::kIndexTerminatorSize, format::kMaxIndexEntries) + 2);
  slots_.push_back(IndexSlotRef{0, 0, 0});
  const IndexWalk walk = DecodeIndex(store_, slots_);
  // The area's bytes past the walk are filler; they stay, as few as they are.
  store_.reserve(store_.size() + HighestWord().size());
  const std::uint32_t upper = Store(HighestWord());
  slots_.push_back(
      IndexSlotRef{upper, static_cast<std::uint16_t>(slots_.size()), static_cast<std::uint8_t>(HighestWord().size())});
  asRead_ = true;
  return walk;
}

std::uint32_t IndexSlots::Store(const Text& word) {
  const auto offset = static_cast<std::uint32_t>(store_.size());
  store_.insert(store_.end(), word.data(), word.data() + word.size());
  return offset;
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
  if (unusedBytes_ < kUnusedFloor || unusedBytes_ < store_.size() / 2) return;
  std::vector<std::uint8_t> kept;
  kept.reserve(store_.size() - unusedBytes_);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const std::string_view word = Word(i);
    const auto offset = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), word.begin(), word.end());
    slots_[i].Offset = offset;
  }
  store_ = std::move(kept);
  unusedBytes_ = 0;
}

}  // namespace quildo
