/*
 * Builds filled texts and the fixed words that headwords are compared with, each a static made at
 * its first call.
 */
#include "dict/text.h"

namespace quildo {

Text Text::Repeat(std::uint8_t byte, std::size_t count) {
  Text t;
  // A count of 300 is cut to 255.
  t.length_ = static_cast<std::uint8_t>(std::min(count, kCapacity));
  std::memset(t.bytes_.data(), byte, t.length_);
  return t;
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
