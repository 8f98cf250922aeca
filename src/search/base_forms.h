#pragma once

// The dictionary form of what a user typed when no headword begins with it:
// "running" as run, "went" as go, "taberu" as たべる or 食べる, 食べました as
// 食べる, 高かった as 高い.

#include <cstdint>
#include <optional>

#include "dict/text.h"
#include "search/english_forms.h"
#include "search/lex_slots.h"
#include "search/result_list.h"

namespace quildo::search {

enum class BaseFormSource : std::uint8_t {
  English,  // an English base form
  Kana,     // romaji as kana, or a Japanese inflection undone
  Reading,  // a headword whose translation gives the kana as its reading
};

struct BaseFormHit {
  Text Form;  // a headword of one of the dictionaries
  BaseFormSource Source = BaseFormSource::English;
};

// Whether the look-up of term found nothing of its own: no listed headword
// begins with term, folded. Only then are base forms looked for.
bool NothingBeginsWith(const ResultList& list, const Text& term);

// The first base form of term that a dictionary of slots holds as a
// headword; nothing when there is none (a word already in its base form,
// a non-word). English forms are tried before Japanese ones, those closest
// to term first. When only kana forms came of term and no headword is one,
// the translations are scanned for the kana as a reading, at most
// kMaxReadingScans of the forms, each scan a pass over every dictionary.
std::optional<BaseFormHit> FindBaseForm(const Text& term, const LexSlots& slots);
// The same with English data of the caller's.
std::optional<BaseFormHit> FindBaseForm(const Text& term, const LexSlots& slots, const EnglishForms& english);

inline constexpr int kMaxReadingScans = 4;

}  // namespace quildo::search
