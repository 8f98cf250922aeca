#pragma once

#include <array>
#include <cstdint>

#include "dict/records.h"

namespace quildo::search {

// The list holds at most this many entries (DispItems).
inline constexpr std::uint8_t kMaxDispItems = 20;

// The merged look-up's list: entries 1..Count in ascending order of Word.
// Entry Count + 1 takes the one an insertion pushes out of a full list;
// entry 0 is never part of it.
struct ResultList {
  std::uint8_t Count = 0;
  std::array<ResultEntry, kMaxDispItems + 2> Entries{};
};

}  // namespace quildo::search
