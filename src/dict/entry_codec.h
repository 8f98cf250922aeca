#pragma once

// The one encoding in which entries are written: attribute 0x80, or 0x90
// with the example as the single extended field. The dictionary builder and
// the in-place editor both write entries through here.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dict/text.h"

namespace quildo {

// Bytes that an entry takes in its block, its 3-byte head included. An
// exampleLength of 0 means the entry has no example.
std::size_t EncodedEntrySize(std::size_t suffixLength, std::size_t translationLength, std::size_t exampleLength);

// Writes one entry at `at`, which must have room for EncodedEntrySize bytes;
// returns that size. The suffix is the headword without the prefixLength
// bytes it shares with the previous headword of the block. An empty example
// means none.
std::size_t WriteEntry(std::uint8_t* at, std::uint8_t prefixLength, const std::uint8_t* suffix,
                       std::size_t suffixLength, const Text& translation, const Text& example);
std::size_t WriteEntry(std::uint8_t* at, std::uint8_t prefixLength, std::string_view suffix,
                       std::string_view translation, std::string_view example);

// Room an entry needs in a block beyond the full lengths of its texts,
// before it is encoded: its head, terminators and the end mark, with a little
// to spare, so the fit test never needs the compressed size.
std::size_t FitMargin(const Text& example);

// Whether an entry can go into a block of blockSize bytes at all.
bool FitsEmptyBlock(const Text& word, const Text& translation, const Text& example, std::size_t blockSize);

}  // namespace quildo
