#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dict/records.h"
#include "dict/text.h"
#include "search/result_list.h"

namespace quildo::search {

inline constexpr std::size_t kLookupTextSize = 4096;
// The list text's room for a list of entries: kLookupTextSize up to
// DispItems' bound, the same share of it per entry beyond.
constexpr std::size_t ListTextRoom(std::size_t entries) {
  return entries <= kMaxDispItems ? kLookupTextSize : entries * (kLookupTextSize / kMaxDispItems);
}
inline constexpr std::size_t kMostListText = ListTextRoom(kMaxListItems);
inline constexpr std::size_t kTranslationTextSize = 40960;
// The most lines of the translation text: as many lines of four bytes (a
// one-byte headword, a blank, an empty translation, CR LF) as fill it.
inline constexpr std::size_t kTranslationTextLines = kTranslationTextSize / 4;

// The list text: per entry 1..Count a mark ("*" when the headword equals
// term, else a blank), the headword, a blank, the translation, CR LF. Each
// entry's LineEnd is set to the text's length through its line. Only whole
// lines are kept, at most capacity bytes; entries beyond the text get the
// text's length as LineEnd.
std::string BuildListText(ResultList& list, const Text& term, std::size_t capacity = kLookupTextSize);
// The same into text, which keeps its storage: nothing is allocated once
// text has room for capacity bytes.
void WriteListText(ResultList& list, const Text& term, std::string& text, std::size_t capacity = kLookupTextSize);

// Appends a hit's line of the translation text to text.
void AppendTranslationLine(std::string& text, std::string_view word, std::string_view translation);
// The bytes of a hit's line in the translation text.
std::size_t TranslationLineSize(std::string_view word, std::string_view translation);

// Which dictionary a line of the translation text comes from, and the bytes
// of its headword at the line's start.
struct LineSource {
  std::uint8_t Slot = 0;
  std::uint16_t WordBytes = 0;
};

// Writes the translation text from the hits a scan gives, in the order it
// gives them: per hit headword, blank, translation, CR LF; whole lines only,
// at most capacity bytes and kTranslationTextLines lines. Once a line
// does not fit, no later one is put behind the gap: the writer is full and
// counts the hits it is given from then on.
class TranslationTextWriter final : public HitSink {
 public:
  explicit TranslationTextWriter(std::string& text, std::size_t capacity = kTranslationTextSize)
      : text_(text), capacity_(capacity) {}

  // The slot whose hits come next, for Sources.
  void SetSlot(std::uint8_t slot) { slot_ = slot; }
  bool Take(std::string_view word, std::string_view translation) override;
  void Skip(std::size_t hits) override { notShown_ += hits; }
  bool Full() const { return full_; }
  // The hits found that the text has no line for.
  std::size_t NotShown() const { return notShown_; }
  // Per line of the text, in its order.
  std::vector<LineSource>& Sources() { return sources_; }

 private:
  std::string& text_;
  std::size_t capacity_;
  std::size_t lines_ = 0;
  std::size_t notShown_ = 0;
  bool full_ = false;
  std::uint8_t slot_ = 0;
  std::vector<LineSource> sources_;
};

}  // namespace quildo::search
