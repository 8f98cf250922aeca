#pragma once

// Folding: the key under which "Bank", "ＢＡＮＫ" and "bank", or かな, カナ
// and ｶﾅ, are the same word. Every match that ignores case, width and kana
// kind uses these rules and no others.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dict/text.h"

namespace quildo::search {

// A half-width katakana byte folds to a two-byte hiragana, so a folded text
// may be twice as long as the text.
inline constexpr std::size_t kMaxFoldedBytes = 2 * Text::kCapacity;

struct FoldedKey {
  std::array<std::uint8_t, kMaxFoldedBytes> Bytes{};
  std::uint16_t Size = 0;

  std::string_view view() const { return {reinterpret_cast<const char*>(Bytes.data()), Size}; }
};

// The folded form of CP932 bytes: ASCII letters in lower case; full-width
// Latin letters and digits as their ASCII lower case and digits; katakana,
// full and half width, as hiragana, a half-width voiced or semi-voiced mark
// joined to the kana before it (ｶﾞ as が); the half-width marks and
// punctuation as their full-width forms. Voiced and unvoiced kana stay
// apart (が is not か): they are different words. ヴ, ヵ and ヶ stay
// katakana, as CP932 has no hiragana for them. Any other byte, a damaged
// sequence included, is kept as it stands. Never allocates.
void Fold(std::string_view cp932, FoldedKey& out);
std::string FoldToString(std::string_view cp932);

// The folded order: folded forms in byte order, and texts with one folded
// form in their own byte order, so that "Bank" sorts just before "bank"
// and an order of whole texts results.
std::strong_ordering FoldedOrder(std::string_view a, std::string_view b);

// Whether word's folded form begins with folded (itself a folded form).
bool FoldedStartsWith(std::string_view word, std::string_view folded);

// Latin letters with accents in UTF-8 text as their base letters (é as e,
// Å as A, ß as ss, æ as ae, œ as oe, ø as o), which CP932 cannot hold and
// which dictionaries imported from such text do not have. Case is kept;
// everything else is copied as it stands, invalid UTF-8 included.
std::string FoldAccentsUtf8(std::string_view utf8);

}  // namespace quildo::search
