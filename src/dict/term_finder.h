#pragma once

#include <cstddef>
#include <cstdint>

#include "dict/text.h"

namespace quildo {

// Finds a term in long runs of bytes, by the widest path the processor has
// (dict/byte_ops_find.h), so that a scan over megabytes of blocks runs at
// memory speed.
class TermFinder {
 public:
  explicit TermFinder(const Text& term) : term_(term) {}

  // The first place in [data, data + length) where the whole term starts,
  // or nullptr (always for an empty term).
  const std::uint8_t* Find(const std::uint8_t* data, std::size_t length) const;

  std::size_t size() const { return term_.size(); }

 private:
  Text term_;
};

}  // namespace quildo
