#pragma once

// Entries for a build, kept compactly: the texts of all entries lie one after
// the other in large chunks, and each entry is a pointer and three lengths.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quildo {

class BuildEntryList {
 public:
  // A text longer than this is cut, as a Text cuts it.
  static constexpr std::size_t kMaxTextBytes = 255;

  BuildEntryList() = default;
  BuildEntryList(BuildEntryList&&) = default;
  BuildEntryList& operator=(BuildEntryList&&) = default;

  // An empty example means that the entry has none.
  void Add(std::string_view word, std::string_view translation, std::string_view example);

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  std::string_view Word(std::size_t i) const { return {items_[i].Bytes, items_[i].WordLength}; }
  std::string_view Translation(std::size_t i) const {
    return {items_[i].Bytes + items_[i].WordLength, items_[i].TranslationLength};
  }
  std::string_view Example(std::size_t i) const {
    const Item& item = items_[i];
    return {item.Bytes + item.WordLength + item.TranslationLength, item.ExampleLength};
  }

 private:
  struct Item {
    const char* Bytes = nullptr;
    std::uint8_t WordLength = 0;
    std::uint8_t TranslationLength = 0;
    std::uint8_t ExampleLength = 0;
  };

  char* Room(std::size_t bytes);

  std::vector<Item> items_;
  // Chunks never move once allocated, so the items' pointers stay valid.
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::size_t chunkUsed_ = 0;
};

}  // namespace quildo
