#pragma once

// What the checks of a dictionary share to word and place their faults.

#include <cstddef>
#include <string>
#include <utility>

#include "dict/check.h"

namespace quildo::check_detail {

using Found = std::optional<CheckViolation>;

inline std::string Quoted(const Text& word) { return "\"" + word.str() + "\""; }
inline std::string Number(std::size_t n) { return std::to_string(n); }

inline Found Fault(CheckFault fault, CheckPlace place, std::string message) {
  return CheckViolation{fault, place, std::move(message)};
}

inline CheckPlace IndexPlace(std::size_t position) {
  return {CheckArea::Index, static_cast<std::uint16_t>(position), format::kNoBlock, 0};
}

// A block that the file does not hold whole.
Found UnreadableBlock(const Dictionary& dict, std::uint16_t indexPos, std::uint16_t block);

}  // namespace quildo::check_detail
