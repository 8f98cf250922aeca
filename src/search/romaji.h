#pragma once

// Japanese typed in Latin letters, as people without a Japanese input
// method type it, read as the kana it stands for.

#include <optional>
#include <string>
#include <string_view>

namespace quildo::search {

// The hiragana (UTF-8) of romaji in Hepburn or kunrei spelling, lower-case
// ASCII letters with "'" after an n that ends a syllable and "-" for a long
// vowel: "taberu" is たべる, "shinbun" and "shimbun" are しんぶん, "kko" is
// っこ, "n'" and "nn" are ん. Nothing when a letter is left that no syllable
// takes (most English words), so that only text that reads as romaji is
// taken for it.
std::optional<std::string> HiraganaOfRomaji(std::string_view romaji);

// The same kana in katakana (UTF-8), for loanwords listed that way.
std::string KatakanaOfHiragana(std::string_view hiragana);

}  // namespace quildo::search
