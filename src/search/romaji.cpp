#include "search/romaji.h"

#include <array>
#include <cstddef>

namespace quildo::search {

namespace {

struct Syllable {
  std::string_view Latin;
  std::string_view Kana;
};

// Hepburn and kunrei spellings side by side: both are typed.
constexpr std::array kSyllables{
    Syllable{"a", "あ"},     Syllable{"i", "い"},     Syllable{"u", "う"},     Syllable{"e", "え"},
    Syllable{"o", "お"},     Syllable{"ka", "か"},    Syllable{"ki", "き"},    Syllable{"ku", "く"},
    Syllable{"ke", "け"},    Syllable{"ko", "こ"},    Syllable{"kya", "きゃ"}, Syllable{"kyu", "きゅ"},
    Syllable{"kyo", "きょ"}, Syllable{"ga", "が"},    Syllable{"gi", "ぎ"},    Syllable{"gu", "ぐ"},
    Syllable{"ge", "げ"},    Syllable{"go", "ご"},    Syllable{"gya", "ぎゃ"}, Syllable{"gyu", "ぎゅ"},
    Syllable{"gyo", "ぎょ"}, Syllable{"sa", "さ"},    Syllable{"si", "し"},    Syllable{"shi", "し"},
    Syllable{"su", "す"},    Syllable{"se", "せ"},    Syllable{"so", "そ"},    Syllable{"sya", "しゃ"},
    Syllable{"sha", "しゃ"}, Syllable{"syu", "しゅ"}, Syllable{"shu", "しゅ"}, Syllable{"syo", "しょ"},
    Syllable{"sho", "しょ"}, Syllable{"she", "しぇ"}, Syllable{"za", "ざ"},    Syllable{"zi", "じ"},
    Syllable{"ji", "じ"},    Syllable{"zu", "ず"},    Syllable{"ze", "ぜ"},    Syllable{"zo", "ぞ"},
    Syllable{"zya", "じゃ"}, Syllable{"ja", "じゃ"},  Syllable{"jya", "じゃ"}, Syllable{"zyu", "じゅ"},
    Syllable{"ju", "じゅ"},  Syllable{"jyu", "じゅ"}, Syllable{"zyo", "じょ"}, Syllable{"jo", "じょ"},
    Syllable{"jyo", "じょ"}, Syllable{"je", "じぇ"},  Syllable{"ta", "た"},    Syllable{"ti", "ち"},
    Syllable{"chi", "ち"},   Syllable{"tu", "つ"},    Syllable{"tsu", "つ"},   Syllable{"te", "て"},
    Syllable{"to", "と"},    Syllable{"tya", "ちゃ"}, Syllable{"cha", "ちゃ"}, Syllable{"tyu", "ちゅ"},
    Syllable{"chu", "ちゅ"}, Syllable{"tyo", "ちょ"}, Syllable{"cho", "ちょ"}, Syllable{"che", "ちぇ"},
    Syllable{"da", "だ"},    Syllable{"di", "ぢ"},    Syllable{"du", "づ"},    Syllable{"de", "で"},
    Syllable{"do", "ど"},    Syllable{"na", "な"},    Syllable{"ni", "に"},    Syllable{"nu", "ぬ"},
    Syllable{"ne", "ね"},    Syllable{"no", "の"},    Syllable{"nya", "にゃ"}, Syllable{"nyu", "にゅ"},
    Syllable{"nyo", "にょ"}, Syllable{"ha", "は"},    Syllable{"hi", "ひ"},    Syllable{"hu", "ふ"},
    Syllable{"fu", "ふ"},    Syllable{"he", "へ"},    Syllable{"ho", "ほ"},    Syllable{"hya", "ひゃ"},
    Syllable{"hyu", "ひゅ"}, Syllable{"hyo", "ひょ"}, Syllable{"fa", "ふぁ"},  Syllable{"fi", "ふぃ"},
    Syllable{"fe", "ふぇ"},  Syllable{"fo", "ふぉ"},  Syllable{"ba", "ば"},    Syllable{"bi", "び"},
    Syllable{"bu", "ぶ"},    Syllable{"be", "べ"},    Syllable{"bo", "ぼ"},    Syllable{"bya", "びゃ"},
    Syllable{"byu", "びゅ"}, Syllable{"byo", "びょ"}, Syllable{"pa", "ぱ"},    Syllable{"pi", "ぴ"},
    Syllable{"pu", "ぷ"},    Syllable{"pe", "ぺ"},    Syllable{"po", "ぽ"},    Syllable{"pya", "ぴゃ"},
    Syllable{"pyu", "ぴゅ"}, Syllable{"pyo", "ぴょ"}, Syllable{"ma", "ま"},    Syllable{"mi", "み"},
    Syllable{"mu", "む"},    Syllable{"me", "め"},    Syllable{"mo", "も"},    Syllable{"mya", "みゃ"},
    Syllable{"myu", "みゅ"}, Syllable{"myo", "みょ"}, Syllable{"ya", "や"},    Syllable{"yu", "ゆ"},
    Syllable{"yo", "よ"},    Syllable{"ra", "ら"},    Syllable{"ri", "り"},    Syllable{"ru", "る"},
    Syllable{"re", "れ"},    Syllable{"ro", "ろ"},    Syllable{"rya", "りゃ"}, Syllable{"ryu", "りゅ"},
    Syllable{"ryo", "りょ"}, Syllable{"wa", "わ"},    Syllable{"wo", "を"},    Syllable{"wi", "うぃ"},
    Syllable{"we", "うぇ"},  Syllable{"xtu", "っ"},   Syllable{"ltu", "っ"},   Syllable{"xtsu", "っ"},
    Syllable{"-", "ー"},
};

constexpr std::string_view kN = "ん";
constexpr std::string_view kSmallTsu = "っ";
constexpr std::size_t kLongestSyllable = 4;

bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// The syllable that begins rest, the longest that matches.
const Syllable* SyllableAt(std::string_view rest) {
  for (std::size_t length = kLongestSyllable; length >= 1; --length) {
    if (rest.size() < length) continue;
    for (const Syllable& syllable : kSyllables) {
      if (syllable.Latin == rest.substr(0, length)) return &syllable;
    }
  }
  return nullptr;
}

// How many letters at rest (which begins with a consonant of its own
// syllable-ending kind) stand for ん or っ, with the kana; 0 when none do.
std::size_t MoraicLetters(std::string_view rest, std::string_view& kana) {
  const char c = rest[0];
  const char next = rest.size() > 1 ? rest[1] : '\0';
  if (c == 'n') {
    kana = kN;
    if (next == '\'') return 2;
    // "nn" before a vowel is ん and the n of the next syllable (konnichi).
    if (next == 'n') return rest.size() > 2 && (IsVowel(rest[2]) || rest[2] == 'y') ? 1 : 2;
    return IsVowel(next) || next == 'y' ? 0 : 1;
  }
  if (c == 'm' && (next == 'b' || next == 'm' || next == 'p')) {
    kana = kN;
    return 1;
  }
  const bool doubled = IsLetter(c) && !IsVowel(c) && (next == c || (c == 't' && next == 'c'));
  if (!doubled) return 0;
  kana = kSmallTsu;
  return 1;
}

}  // namespace

std::optional<std::string> HiraganaOfRomaji(std::string_view romaji) {
  if (romaji.empty()) return std::nullopt;
  std::string kana;
  std::size_t at = 0;
  while (at < romaji.size()) {
    const std::string_view rest = romaji.substr(at);
    std::string_view moraic;
    if (const std::size_t letters = MoraicLetters(rest, moraic); letters > 0) {
      kana += moraic;
      at += letters;
      continue;
    }
    const Syllable* syllable = SyllableAt(rest);
    if (syllable == nullptr) return std::nullopt;
    kana += syllable->Kana;
    at += syllable->Latin.size();
  }
  return kana;
}

// Hiragana ぁ..ゖ (U+3041..U+3096) and katakana ァ..ヶ (U+30A1..U+30F6) lie
// 0x60 apart; in UTF-8 both are E3 81/82 xx and E3 82/83 xx.
std::string KatakanaOfHiragana(std::string_view hiragana) {
  constexpr unsigned kFirst = 0x3041;
  constexpr unsigned kLast = 0x3096;
  constexpr unsigned kShift = 0x60;
  std::string out;
  for (std::size_t i = 0; i < hiragana.size();) {
    const auto lead = static_cast<unsigned char>(hiragana[i]);
    if (lead == 0xE3 && i + 2 < hiragana.size()) {
      const unsigned code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(hiragana[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(hiragana[i + 2]) & 0x3Fu);
      if (code >= kFirst && code <= kLast) {
        const unsigned shifted = code + kShift;
        out += static_cast<char>(0xE0 | (shifted >> 12));
        out += static_cast<char>(0x80 | ((shifted >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (shifted & 0x3F));
        i += 3;
        continue;
      }
    }
    out += hiragana[i];
    ++i;
  }
  return out;
}

}  // namespace quildo::search
