#pragma once

#include <cstddef>
#include <string>

#include "dict/records.h"
#include "dict/text.h"
#include "search/result_list.h"

namespace quildo::search {

inline constexpr std::size_t kLookupTextSize = 4096;
inline constexpr std::size_t kTranslationTextSize = 40960;

// The list text: per entry 1..Count a mark ("*" when the headword equals
// term, else a blank), the headword, a blank, the translation, CR LF. Each
// entry's LineEnd is set to the text's length through its line. Only whole
// lines are kept, at most capacity bytes; entries beyond the text get the
// text's length as LineEnd.
std::string BuildListText(ResultList& list, const Text& term, std::size_t capacity = kLookupTextSize);
// The same into text, which keeps its storage: nothing is allocated once
// text has room for capacity bytes.
void WriteListText(ResultList& list, const Text& term, std::string& text, std::size_t capacity = kLookupTextSize);

// The bytes of a hit's line in the translation text.
std::size_t TranslationLineSize(const HitNode& hit);

// The translation text: per hit from the front, headword, blank,
// translation, CR LF; whole lines only, at most capacity bytes.
std::string BuildTranslationText(const HitList& hits, std::size_t capacity = kTranslationTextSize);

}  // namespace quildo::search
