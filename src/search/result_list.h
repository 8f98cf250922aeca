#pragma once

#include <array>
#include <cstdint>

#include "dict/records.h"

namespace quildo::search {

// DispItems, the entries a look-up lists by the settings, is at most this.
inline constexpr std::uint8_t kMaxDispItems = 20;
// The list holds at most this many entries: DispItems, or as many as fill
// a window made taller. A screen of 2160 pixels shows about a hundred lines
// of a small font, and every index into the list still fits in a byte.
inline constexpr std::uint8_t kMaxListItems = 100;

// The merged look-up's list: entries 1..Count in ascending order of Word.
// Past Count the entries are empty, except that a list with room for more
// holds HighestWord as the headword of its last place (DispItems); entry 0
// is never part of it.
struct ResultList {
  std::uint8_t Count = 0;
  std::array<ResultEntry, kMaxListItems + 2> Entries{};
};

// Empties list as a new one is, without writing its 80 KB anew.
inline void ClearList(ResultList& list) {
  list.Count = 0;
  for (ResultEntry& entry : list.Entries) ClearEntry(entry);
}

// to = from, copying only the bytes in use.
inline void CopyList(const ResultList& from, ResultList& to) {
  to.Count = from.Count;
  for (std::size_t i = 0; i < from.Entries.size(); ++i) CopyUsed(from.Entries[i], to.Entries[i]);
}

}  // namespace quildo::search
