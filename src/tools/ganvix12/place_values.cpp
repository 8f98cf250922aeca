/*
 * Reads signed decimal words into the window's box. ParseSignedDecimal takes a word as a whole or
 * not at all and leaves value untouched on failure, while PlaceFromWords turns each failure into
 * 0.
 */
#include "tools/ganvix12/place_values.h"

#include <charconv>

namespace quildo::ganvix12 {

bool ParseSignedDecimal(std::string_view text, std::int32_t& value) {
  // from_chars takes a "-" but not a "+"; a "+-" must stay bad.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // "12px" fails because the parse ends before the "p", and "2147483648" because it overflows.
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

WindowPlace PlaceFromWords(std::span<const std::string_view> words) {
  std::int32_t values[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && i < words.size(); ++i) {
    if (!ParseSignedDecimal(words[i], values[i])) values[i] = 0;
  }
  return {values[0], values[1], values[2], values[3]};
}

}  // namespace quildo::ganvix12
