/*
 * Packs the texts of each entry end to end into large chunks and keeps a start pointer and three
 * lengths per entry. A chunk's bytes stay where they are when further chunks are added, so the
 * stored pointers remain valid.
 */
#include "dict/build_entry_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quildo {

namespace {

// Large enough that the chunk list stays short, small enough that the last
// chunk wastes little.
constexpr std::size_t kChunkBytes = 1 << 20;

std::uint8_t Length(std::string_view text) {
  return static_cast<std::uint8_t>(std::min(text.size(), BuildEntryList::kMaxTextBytes));
}

}  // namespace

char* BuildEntryList::Room(std::size_t bytes) {
  // An entry is not split over two chunks; a rest that is too short stays unused. Three lengths of
  // at most 255 make 765 bytes, so a fresh chunk has room.
  if (chunks_.empty() || chunkUsed_ + bytes > kChunkBytes) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
    chunkUsed_ = 0;
  }
  char* at = chunks_.back().get() + chunkUsed_;
  chunkUsed_ += bytes;
  return at;
}

void BuildEntryList::Add(std::string_view word, std::string_view translation, std::string_view example) {
  Item item;
  item.WordLength = Length(word);
  item.TranslationLength = Length(translation);
  item.ExampleLength = Length(example);
  char* at = Room(std::size_t{item.WordLength} + item.TranslationLength + item.ExampleLength);
  item.Bytes = at;
  for (const auto& [text, length] : {std::pair{word, item.WordLength}, std::pair{translation, item.TranslationLength},
                                     std::pair{example, item.ExampleLength}}) {
    // An empty view may hold a null pointer, which memcpy must not get.
    if (length != 0) std::memcpy(at, text.data(), length);
    at += length;
  }
  items_.push_back(item);
}

}  // namespace quildo
