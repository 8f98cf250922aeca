#include "dict/entry_codec.h"

#include <cstring>

#include "dict/format.h"

namespace quildo {

namespace {

// Each margin covers the fixed bytes and a two-byte end mark: 5 + 2 leaves one spare here, 9 + 2
// uses the 11 below exactly.
constexpr std::size_t kFitMargin = 8;
constexpr std::size_t kFitMarginWithExample = 11;

// Head, the zero after the suffix and the attribute byte.
constexpr std::size_t kPlainOverhead = format::kEntryHeadSize + 2;
// The zero after the translation, the field's type byte, the zero after the
// example and the end of the field list.
constexpr std::size_t kExampleOverhead = 4;

std::uint8_t* Put(std::uint8_t* at, std::string_view bytes) {
  if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
}

}  // namespace

std::size_t EncodedEntrySize(std::size_t suffixLength, std::size_t translationLength, std::size_t exampleLength) {
  std::size_t size = suffixLength + kPlainOverhead + translationLength;
  if (exampleLength != 0) size += exampleLength + kExampleOverhead;
  return size;
}

std::size_t WriteEntry(std::uint8_t* at, std::uint8_t prefixLength, const std::uint8_t* suffix,
                       std::size_t suffixLength, const Text& translation, const Text& example) {
  return WriteEntry(at, prefixLength, std::string_view(reinterpret_cast<const char*>(suffix), suffixLength),
                    translation.view(), example.view());
}

std::size_t WriteEntry(std::uint8_t* at, std::uint8_t prefixLength, std::string_view suffix,
                       std::string_view translation, std::string_view example) {
  const std::size_t size = EncodedEntrySize(suffix.size(), translation.size(), example.size());
  // The length word leaves out the head: suffix 4 and translation 10 without example give size 19
  // and length 16.
  format::PutWord(at, static_cast<std::uint16_t>(size - format::kEntryHeadSize));
  std::uint8_t* p = at + format::kEntryLengthSize;
  *p++ = prefixLength;
  p = Put(p, suffix);
  *p++ = 0;
  *p++ = example.empty() ? format::kAttributePlain : format::kAttributeWithExample;
  // A plain translation gets no zero after it; its end follows from the length word.
  p = Put(p, translation);
  if (!example.empty()) {
    *p++ = 0;
    *p++ = format::kFieldExample;
    p = Put(p, example);
    *p++ = 0;
    *p++ = format::kFieldListEnd;
  }
  return size;
}

std::size_t FitMargin(const Text& example) { return example.empty() ? kFitMargin : kFitMarginWithExample; }

// Counts the whole word, as a block's first entry has no previous headword to share bytes with.
bool FitsEmptyBlock(const Text& word, const Text& translation, const Text& example, std::size_t blockSize) {
  return word.size() + translation.size() + example.size() + FitMargin(example) <= blockSize;
}

}  // namespace quildo
