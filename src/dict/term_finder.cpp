#include "dict/term_finder.h"

#include "dict/byte_ops_find.h"

namespace quildo {

const std::uint8_t* TermFinder::Find(const std::uint8_t* data, std::size_t length) const {
  return detail::FindTerm(data, length, term_.data(), term_.size());
}

}  // namespace quildo
