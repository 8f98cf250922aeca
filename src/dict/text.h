#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dict/byte_ops.h"

namespace quildo {

namespace detail {

// The byte order of the dictionary format over two runs of bytes: unsigned
// bytes from the first, the first difference decides, a leading part sorts
// first.
inline std::strong_ordering ByteOrder(const std::uint8_t* a, std::size_t aSize, const std::uint8_t* b,
                                      std::size_t bSize) {
  const int c = CompareBytes(a, b, std::min(aSize, bSize));
  if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  return aSize <=> bSize;
}

inline const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

inline std::strong_ordering ByteOrder(std::string_view a, std::string_view b) {
  return ByteOrder(Bytes(a), a.size(), Bytes(b), b.size());
}

}  // namespace detail

// A byte string of at most 255 bytes with inline storage. Every store cuts at
// the capacity, and appending saturates, so a Text never needs the heap.
// The bytes are CP932 as they stand in a dictionary; nothing is converted.
class Text {
 public:
  static constexpr std::size_t kCapacity = 255;

  constexpr Text() = default;
  explicit Text(std::string_view bytes) { Assign(bytes); }
  Text(const std::uint8_t* bytes, std::size_t count) { Assign(bytes, count); }

  // count bytes of value byte (cut at the capacity).
  static Text Repeat(std::uint8_t byte, std::size_t count);

  void Assign(std::string_view bytes) { Assign(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); }
  void Assign(const std::uint8_t* bytes, std::size_t count) {
    length_ = static_cast<std::uint8_t>(std::min(count, kCapacity));
    detail::CopyShort(bytes_.data(), bytes, length_);
  }
  void Append(std::string_view bytes) { Append(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); }
  void Append(const Text& other) { Append(other.data(), other.size()); }
  void Append(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t room = kCapacity - length_;
    const std::size_t taken = std::min(count, room);
    detail::CopyShort(bytes_.data() + length_, bytes, taken);
    length_ = static_cast<std::uint8_t>(length_ + taken);
  }
  // Keeps the first count bytes (no effect when the text is shorter).
  void Truncate(std::size_t count) {
    if (count < length_) length_ = static_cast<std::uint8_t>(count);
  }
  void Clear() { length_ = 0; }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes_.data()), length_}; }
  std::string str() const { return std::string(view()); }

  // The byte order of the dictionary format: unsigned bytes from the first,
  // the first difference decides, a leading part sorts first.
  friend std::strong_ordering operator<=>(const Text& a, const Text& b) {
    return detail::ByteOrder(a.data(), a.size(), b.data(), b.size());
  }
  friend bool operator==(const Text& a, const Text& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
  }
  // The same order against bytes held elsewhere (the index's first words).
  friend std::strong_ordering operator<=>(const Text& a, std::string_view b) {
    return detail::ByteOrder(a.data(), a.size(), detail::Bytes(b), b.size());
  }
  friend bool operator==(const Text& a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
  }

 private:
  std::uint8_t length_ = 0;
  std::array<std::uint8_t, kCapacity> bytes_{};
};

// Number of equal leading bytes of the size bytes at word and b, at most
// the shorter length; with from, bytes before from are taken as equal. In
// line: the look-up's walk asks it for most entries it passes.
inline std::size_t CommonPrefixLength(const std::uint8_t* word, std::size_t size, const Text& b, std::size_t from = 0) {
  const std::size_t common = std::min(size, b.size());
  std::size_t i = std::min(from, common);
  while (i < common && word[i] == b[i]) ++i;
  return i;
}
// The same for a and b.
inline std::size_t CommonPrefixLength(const Text& a, const Text& b, std::size_t from = 0) {
  return CommonPrefixLength(a.data(), a.size(), b, from);
}

// The most bytes of text that the window's fields hold: quildo-tool and the
// importer take no longer word, translation or example, so that every entry
// they write can still be shown and changed whole in the window.
inline constexpr std::size_t kMaxFieldBytes = 254;

// Whether word sorts after the one-byte text " " in byte order: the floor of
// the headwords an edit takes (it also keeps the empty word out) and of the
// dictionary names the settings take.
bool SortsAfterBlank(const Text& word);

// The program-wide bounds of every headword: the empty text, and 255 bytes
// of 0xFF, which sorts above every headword.
const Text& LowestWord();
const Text& HighestWord();

}  // namespace quildo
