#include "search/fold.h"

#include <algorithm>

#include "os/cp932_bytes.h"
#include "os/transliteration.h"

namespace quildo::search {
namespace {

constexpr std::uint8_t kHalfWidthFirst = 0xA1;
constexpr std::uint8_t kHalfWidthVoicedMark = 0xDE;
constexpr std::uint8_t kHalfWidthSemiVoicedMark = 0xDF;

// The second byte of the full-width form of each half-width katakana byte
// from 0xA1 to 0xDF, its first byte being kHalfWidthLeads' entry: kana as
// hiragana (lead 0x82), punctuation and marks as their full-width forms
// (lead 0x81).
constexpr std::array<std::uint8_t, 63> kHalfWidthTrails = {
    0x42, 0x75, 0x76, 0x41, 0x45, 0xF0, 0x9F, 0xA1, 0xA3, 0xA5, 0xA7, 0xE1, 0xE3, 0xE5, 0xC1, 0x5B,  // ｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰ
    0xA0, 0xA2, 0xA4, 0xA6, 0xA8, 0xA9, 0xAB, 0xAD, 0xAF, 0xB1, 0xB3, 0xB5, 0xB7, 0xB9, 0xBB, 0xBD,  // ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ
    0xBF, 0xC2, 0xC4, 0xC6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xD0, 0xD3, 0xD6, 0xD9, 0xDC, 0xDD,  // ﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐ
    0xDE, 0xDF, 0xE0, 0xE2, 0xE4, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xED, 0xF1, 0x4A, 0x4B,  // ﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ
};

std::uint8_t HalfWidthLead(std::uint8_t b) {
  const bool punctuation = b <= 0xA5 || b == 0xB0 || b >= kHalfWidthVoicedMark;
  return punctuation ? 0x81 : 0x82;
}

// Kana whose voiced form is the next code (ｶ..ﾄ, ﾊ..ﾎ) and whose
// semi-voiced form the one after (ﾊ..ﾎ).
bool TakesVoicedMark(std::uint8_t b) { return (b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE); }
bool TakesSemiVoicedMark(std::uint8_t b) { return b >= 0xCA && b <= 0xCE; }
constexpr std::uint8_t kHalfWidthU = 0xB3;  // ｳ: with ﾞ it is ヴ, which has no hiragana

// One character of CP932 folded: the bytes it took from text and the
// folded bytes it gave (one or two).
struct FoldedChar {
  std::size_t Taken = 1;
  std::uint8_t Size = 1;
  std::array<std::uint8_t, 2> Bytes{};
};

FoldedChar FoldHalfWidth(const std::uint8_t* p, std::size_t left) {
  const std::uint8_t b = p[0];
  FoldedChar c{1, 2, {HalfWidthLead(b), kHalfWidthTrails[b - kHalfWidthFirst]}};
  if (left < 2) return c;
  if (p[1] == kHalfWidthVoicedMark && b == kHalfWidthU) return {2, 2, {0x83, 0x94}};
  if (p[1] == kHalfWidthVoicedMark && TakesVoicedMark(b)) {
    c.Taken = 2;
    c.Bytes[1] = static_cast<std::uint8_t>(c.Bytes[1] + 1);
  } else if (p[1] == kHalfWidthSemiVoicedMark && TakesSemiVoicedMark(b)) {
    c.Taken = 2;
    c.Bytes[1] = static_cast<std::uint8_t>(c.Bytes[1] + 2);
  }
  return c;
}

FoldedChar FoldDoubleByte(std::uint8_t lead, std::uint8_t trail) {
  if (lead == 0x82) {
    if (trail >= 0x60 && trail <= 0x79) return {2, 1, {static_cast<std::uint8_t>('a' + (trail - 0x60)), 0}};
    if (trail >= 0x81 && trail <= 0x9A) return {2, 1, {static_cast<std::uint8_t>('a' + (trail - 0x81)), 0}};
    if (trail >= 0x4F && trail <= 0x58) return {2, 1, {static_cast<std::uint8_t>('0' + (trail - 0x4F)), 0}};
  }
  // Katakana ァ..ン run in the order of hiragana ぁ..ん, the gap at the
  // trail byte 0x7F aside.
  if (lead == 0x83 && trail >= 0x40 && trail <= 0x7E)
    return {2, 2, {0x82, static_cast<std::uint8_t>(0x9F + (trail - 0x40))}};
  if (lead == 0x83 && trail >= 0x80 && trail <= 0x93)
    return {2, 2, {0x82, static_cast<std::uint8_t>(0xDE + (trail - 0x80))}};
  return {2, 2, {lead, trail}};
}

FoldedChar FoldChar(const std::uint8_t* p, std::size_t left) {
  const std::uint8_t b = p[0];
  if (b < 0x80) return {1, 1, {(b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + ('a' - 'A')) : b, 0}};
  if (b >= kHalfWidthFirst && b <= kHalfWidthSemiVoicedMark) return FoldHalfWidth(p, left);
  if (os::IsCp932LeadByte(b) && left >= 2) return FoldDoubleByte(b, p[1]);
  return {1, 1, {b, 0}};
}

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Calls take(FoldedChar) for each character of text until it returns false.
template <typename Take>
void ForEachFolded(std::string_view text, Take take) {
  const std::uint8_t* p = Bytes(text);
  std::size_t left = text.size();
  while (left != 0) {
    const FoldedChar c = FoldChar(p, left);
    if (!take(c)) return;
    p += c.Taken;
    left -= c.Taken;
  }
}

}  // namespace

void Fold(std::string_view cp932, FoldedKey& out) {
  std::size_t size = 0;
  ForEachFolded(cp932, [&](const FoldedChar& c) {
    if (size + c.Size > out.Bytes.size()) return false;
    out.Bytes[size] = c.Bytes[0];
    if (c.Size == 2) out.Bytes[size + 1] = c.Bytes[1];
    size += c.Size;
    return true;
  });
  out.Size = static_cast<std::uint16_t>(size);
}

std::string FoldToString(std::string_view cp932) {
  FoldedKey key;
  Fold(cp932, key);
  return std::string(key.view());
}

std::strong_ordering FoldedOrder(std::string_view a, std::string_view b) {
  FoldedKey fa;
  FoldedKey fb;
  Fold(a, fa);
  Fold(b, fb);
  const std::strong_ordering folded = detail::ByteOrder(fa.view(), fb.view());
  return std::is_neq(folded) ? folded : detail::ByteOrder(a, b);
}

bool FoldedStartsWith(std::string_view word, std::string_view folded) {
  const std::uint8_t* want = Bytes(folded);
  std::size_t matched = 0;
  ForEachFolded(word, [&](const FoldedChar& c) {
    for (std::uint8_t i = 0; i < c.Size && matched < folded.size(); ++i) {
      if (c.Bytes[i] != want[matched]) return false;
      ++matched;
    }
    return matched < folded.size();
  });
  return matched == folded.size();
}

std::string FoldAccentsUtf8(std::string_view utf8) { return os::WithoutAccents(utf8); }

}  // namespace quildo::search
