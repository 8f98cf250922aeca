#include "dict/text.h"

namespace quildo {

Text Text::Repeat(std::uint8_t byte, std::size_t count) {
  Text t;
  t.length_ = static_cast<std::uint8_t>(std::min(count, kCapacity));
  std::memset(t.bytes_.data(), byte, t.length_);
  return t;
}

std::size_t CommonPrefixLength(const Text& a, const Text& b, std::size_t from) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = std::min(from, common);
  while (i < common && a[i] == b[i]) ++i;
  return i;
}

bool SortsAfterBlank(const Text& word) {
  static const Text blank(" ");
  return word > blank;
}

const Text& LowestWord() {
  static const Text lowest;
  return lowest;
}

const Text& HighestWord() {
  static const Text highest = Text::Repeat(0xFF, Text::kCapacity);
  return highest;
}

}  // namespace quildo
