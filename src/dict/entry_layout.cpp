#include "dict/entry_layout.h"

#include <cstring>

#include "dict/format.h"

namespace quildo {

namespace {

// Length of the zero-terminated run at [from, last] (1-based, inclusive),
// or -1 when no zero byte ends it inside that range.
int TerminatedLength(const std::uint8_t* block, std::uint32_t from, std::uint32_t last) {
  // An empty body starts one past entryLast; without this test the unsigned length below could
  // wrap.
  if (from > last) return -1;
  const void* zero = std::memchr(block + from - 1, 0, last - from + 1);
  if (zero == nullptr) return -1;
  return static_cast<int>(static_cast<const std::uint8_t*>(zero) - (block + from - 1));
}

void ReadBody(const std::uint8_t* block, std::uint32_t entryLast, EntryLayout& e) {
  const std::uint32_t attributePos = e.SuffixPos + e.SuffixLength + 1u;
  const std::uint32_t bodyPos = attributePos + 1;
  e.Attribute = block[attributePos - 1];
  e.TranslationPos = static_cast<std::uint16_t>(bodyPos);
  // An entry at 1 with length 16 and suffix 4 ends at 19 and has its body at 10, so 10 bytes; 0
  // when the attribute byte comes last.
  const std::uint32_t bodyLength = entryLast + 1 - bodyPos;
  if ((e.Attribute & format::kAttributeExtended) == 0) {
    e.TranslationLength = static_cast<std::uint16_t>(bodyLength);
    e.ExtType = 0;
    return;
  }
  const int t = TerminatedLength(block, bodyPos, entryLast);
  if (t < 0) {  // no extended part inside the entry
    e.TranslationLength = static_cast<std::uint16_t>(bodyLength);
    e.ExtType = 0;
    return;
  }
  e.TranslationLength = static_cast<std::uint16_t>(t);
  const std::uint32_t extPos = bodyPos + static_cast<std::uint32_t>(t) + 1;
  e.ExtPos = static_cast<std::uint16_t>(extPos);
  // A zero that is the entry's last byte leaves no type byte, which reads as no extended part.
  e.ExtType = extPos <= entryLast ? block[extPos - 1] : 0;
}

}  // namespace

EntryLayout ReadEntryLayout(const std::uint8_t* block, std::uint16_t blockSize, std::uint16_t pos, bool withBody) {
  EntryLayout e = ReadHeadwordLayout(block, blockSize, pos);
  if (withBody && !e.AtEnd()) {
    ReadBody(block, static_cast<std::uint32_t>(pos + format::kEntryHeadSize + e.EntryLength - 1), e);
  }
  return e;
}

void ExpandHeadword(const std::uint8_t* block, const EntryLayout& entry, const Text& previous, Text& word) {
  const std::size_t prefix = entry.PrefixLength < previous.size() ? entry.PrefixLength : previous.size();
  if (&word != &previous)
    word.Assign(previous.data(), prefix);
  else
    word.Truncate(prefix);
  word.Append(block + entry.SuffixPos - 1, entry.SuffixLength);
}

Text TextAt(const std::uint8_t* block, std::uint16_t blockSize, std::uint32_t pos) {
  if (pos == 0 || pos > blockSize) return Text();
  const std::uint8_t* start = block + pos - 1;
  const std::size_t room = blockSize - (pos - 1);
  const void* zero = std::memchr(start, 0, room);
  const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - start) : room;
  return Text(start, length);
}

}  // namespace quildo
