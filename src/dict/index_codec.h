#pragma once

// The index area's one codec: what the builder, the write-back of an edit
// and the reader of a file all use to turn index entries into bytes and
// back (the layout is pictured in format.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dict/index_order.h"
#include "dict/index_slots.h"
#include "dict/records.h"

namespace quildo {

// What the walk of the index area met. A sound index ends with its
// terminator inside the area and holds at most 4096 entries.
struct IndexWalk {
  bool TerminatorFound = false;
  bool EntryLimitReached = false;  // stopped after 4096 entries
  bool LastEntryCut = false;       // a headword ran past the end of the area
  bool HeadwordCut = false;        // a first word longer than 255 bytes
  std::uint32_t BytesUsed = 0;     // entries, and the terminator when found
  IndexOrder Order;                // of the entries the walk found
};

// The bytes one index entry takes: block number, first word, zero.
inline std::size_t IndexEntrySize(std::size_t firstWordLength) { return firstWordLength + format::kIndexEntryOverhead; }

// Writes one index entry at at; the bytes it took.
std::size_t PutIndexEntry(std::uint8_t* at, std::uint16_t block, std::string_view firstWord);

// Encodes the slots between the sentinels, in order, into area and zeros
// the rest of it (terminator and filler). The slots must fit: at most
// area.size() bytes with the terminator.
void EncodeIndex(const IndexSlots& slots, std::span<std::uint8_t> area);

// Appends a slot to slots for every index entry of area, up to the
// terminator, the 4096th entry, or a first word cut by the area's end; each
// slot's first word is given by its place in area. A first word longer
// than 255 bytes is cut, and the walk goes on 255 bytes into it. The walk
// also takes the entries it found through an IndexOrderWalk.
IndexWalk DecodeIndex(std::span<const std::uint8_t> area, std::vector<IndexSlotRef>& slots);

}  // namespace quildo
