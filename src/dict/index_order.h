#pragma once

// The walk over the first words and block numbers of an index in order
// that the index check makes: whether each first word sorts at or above the
// one before, and what the block checks need to know of the numbers. The
// walk that reads an index area makes it too, while it waits on the area's
// bytes, so that the check of an index as it was read need not walk again.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "dict/byte_ops.h"
#include "dict/text.h"

namespace quildo {

// What the walk learnt.
struct IndexOrder {
  std::uint16_t FirstBelow = 0;  // the first position whose word sorts below the one before, or 0
  std::uint16_t HighestBlock = 0;
  bool BlocksRise = true;  // each above the one before: none named twice
};

// Takes the index's entries in order, from position 1; slot 0's empty word
// comes before the first. Equal first words are sound: a run of equal
// headwords may cross blocks.
class IndexOrderWalk {
 public:
  // False once a word sorts below the one before: the walk then stops.
  bool Take(std::uint16_t position, std::string_view word, std::string_view before, std::uint16_t block) {
    if (order_.FirstBelow != 0) return false;
    // Most neighbours are put in order by one comparison of these numbers.
    const std::uint64_t lead = detail::LeadingBytes(detail::Bytes(word), word.size());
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
