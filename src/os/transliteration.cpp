#include "os/transliteration.h"

#include <array>
#include <cstdint>
#include <optional>

#include "os/utf8_char.h"

namespace quildo::os {
namespace {

constexpr char32_t kLatinFirst = 0xC0;
constexpr char32_t kLatinEnd = 0x180;

// The base letters of U+00C0..U+017F; empty where the character is not a
// Latin letter (× and ÷, which CP932 holds).
constexpr std::array<std::string_view, kLatinEnd - kLatinFirst> kLatinBase = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",   // U+00C0
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "Th", "ss",  // U+00D0
    "a", "a", "a",  "a",  "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // U+00E0
    "d", "n", "o",  "o",  "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",   // U+00F0
    "A", "a", "A",  "a",  "A", "a", "C",  "c", "C", "c", "C", "c", "C", "c", "D",  "d",   // U+0100
    "D", "d", "E",  "e",  "E", "e", "E",  "e", "E", "e", "E", "e", "G", "g", "G",  "g",   // U+0110
    "G", "g", "G",  "g",  "H", "h", "H",  "h", "I", "i", "I", "i", "I", "i", "I",  "i",   // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K",  "k", "k", "L", "l", "L", "l", "L", "l",  "L",   // U+0130
    "l", "L", "l",  "N",  "n", "N", "n",  "N", "n", "n", "N", "n", "O", "o", "O",  "o",   // U+0140
    "O", "o", "OE", "oe", "R", "r", "R",  "r", "R", "r", "S", "s", "S", "s", "S",  "s",   // U+0150
    "S", "s", "T",  "t",  "T", "t", "T",  "t", "U", "u", "U", "u", "U", "u", "U",  "u",   // U+0160
    "U", "u", "U",  "u",  "W", "w", "Y",  "y", "Y", "Z", "z", "Z", "z", "Z", "z",  "s",   // U+0170
};

struct Sign {
  char32_t Code;
  std::string_view Plain;
};

// Signs outside CP932 that text in European languages uses, as the
// transliteration customary for plain ASCII writes them.
constexpr std::array<Sign, 14> kSigns = {{
    {0x00AB, "<<"},  // «
    {0x00BB, ">>"},  // »
    {0x00A0, " "},   // no-break space
    {0x00A1, "!"},   // ¡
    {0x00BF, "?"},   // ¿
    {0x2013, "-"},   // en dash
    {0x2022, "*"},   // bullet
    {0x201A, ","},   // ‚
    {0x201E, "\""},  // „
    {0x2039, "<"},   // ‹
    {0x203A, ">"},   // ›
    {0x2009, " "},   // thin space
    {0x200B, ""},    // zero-width space
    {0x2212, "-"},   // minus sign
}};

std::string_view LatinBase(char32_t c) {
  return c >= kLatinFirst && c < kLatinEnd ? kLatinBase[c - kLatinFirst] : std::string_view{};
}

template <typename Plain>
std::string Replaced(std::string_view utf8, Plain plainOf, std::size_t* replaced = nullptr) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<Utf8Char> c = Utf8CharAt(utf8, i);
    if (!c) {
      out += utf8[i++];
      continue;
    }
    const std::optional<std::string_view> plain = plainOf(c->CodePoint);
    if (plain) {
      out += *plain;
      if (replaced != nullptr) ++*replaced;
    } else {
      out.append(utf8.substr(i, c->Length));
    }
    i += c->Length;
  }
  return out;
}

}  // namespace

std::string_view TransliterationOf(char32_t c) {
  const std::string_view base = LatinBase(c);
  if (!base.empty()) return base;
  for (const Sign& sign : kSigns) {
    if (sign.Code == c) return sign.Plain;
  }
  return {};
}

std::string Transliterated(std::string_view utf8, std::size_t* replaced) {
  return Replaced(
      utf8,
      [](char32_t c) -> std::optional<std::string_view> {
        const std::string_view plain = TransliterationOf(c);
        // The zero-width space is the one sign whose plain form is empty.
        if (plain.empty() && c != 0x200B) return std::nullopt;
        return plain;
      },
      replaced);
}

std::string WithoutAccents(std::string_view utf8) {
  return Replaced(utf8, [](char32_t c) -> std::optional<std::string_view> {
    const std::string_view base = LatinBase(c);
    if (base.empty()) return std::nullopt;
    return base;
  });
}

}  // namespace quildo::os
