#pragma once

// The walk over the first words and block numbers of an index in order
// that the index check makes: whether each first word sorts at or above the
// one before, and what the block checks need to know of the numbers. The
// walk that reads an index area makes it too, while it waits on the area's
// bytes, so that the check of an index as it was read need not walk again.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dict/text.h"

namespace quildo {

// What the walk learnt.
struct IndexOrder {
  std::uint16_t FirstBelow = 0;  // the first position whose word sorts below the one before, or 0
  std::uint16_t HighestBlock = 0;
  bool BlocksRise = true;  // each above the one before: none named twice
};

namespace detail {

// The first eight bytes of word as one number, its first byte highest and
// zeros past its end, read without touching a byte outside it. Where the
// numbers of two words differ, the words sort as the numbers do (a zero
// past the end is below the other word's byte there, as the shorter word is
// below), so most neighbours are put in order by one comparison of numbers.
inline std::uint64_t LeadingBytes(std::string_view word) {
  const std::uint8_t* bytes = Bytes(word);
  const std::size_t size = word.size();
  if (size >= 8) {
    std::uint64_t lead;
    std::memcpy(&lead, bytes, sizeof lead);
    return __builtin_bswap64(lead);  // the first byte highest
  }
  if (size >= 4) {
    // Two four-byte reads that overlap where size is below 8.
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, bytes, sizeof first);
    std::memcpy(&last, bytes + size - 4, sizeof last);
    return std::uint64_t{__builtin_bswap32(first)} << 32 | std::uint64_t{__builtin_bswap32(last)} << (64 - 8 * size);
  }
  if (size == 0) return 0;
  // The first, middle and last byte: all there are of one to three.
  const std::size_t middle = size / 2;
  return std::uint64_t{bytes[0]} << 56 | std::uint64_t{bytes[middle]} << (56 - 8 * middle) |
         std::uint64_t{bytes[size - 1]} << (56 - 8 * (size - 1));
}

}  // namespace detail

// Takes the index's entries in order, from position 1; slot 0's empty word
// comes before the first. Equal first words are sound: a run of equal
// headwords may cross blocks.
class IndexOrderWalk {
 public:
  // False once a word sorts below the one before: the walk then stops.
  bool Take(std::uint16_t position, std::string_view word, std::string_view before, std::uint16_t block) {
    if (order_.FirstBelow != 0) return false;
    const std::uint64_t lead = detail::LeadingBytes(word);
    if (lead <= beforeLead_ && (lead < beforeLead_ || detail::ByteOrder(word, before) < 0)) [[unlikely]] {
      order_.FirstBelow = position;
      return false;
    }
    beforeLead_ = lead;
    order_.BlocksRise &= block > beforeBlock_;
    order_.HighestBlock = std::max(order_.HighestBlock, block);
    beforeBlock_ = block;
    return true;
  }
  const IndexOrder& Order() const { return order_; }

 private:
  IndexOrder order_;
  std::uint64_t beforeLead_ = 0;  // slot 0's empty word, below every word
  std::int32_t beforeBlock_ = -1;
};

}  // namespace quildo
