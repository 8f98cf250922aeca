/*
 * Turns UTF-8 headwords and definitions into CP932 entries that fit a dictionary field, and notes
 * what was left out or changed. Both ways in start with Headword, so an entry without a usable
 * headword is dropped before its translation is looked at. A headword is taken whole or refused,
 * whereas a definition is flattened to one line, has characters that CP932 lacks replaced, and is
 * cut when too long. TakeConverted passes its translation on as given.
 */
#include "tools/import/definition_text.h"

#include <algorithm>
#include <cstdio>

#include "tools/import/text_escapes.h"
#include "tools/import/tsv_reader.h"

namespace quildo::sources {

namespace {

// "〓" in CP932: stands for a character that CP932 cannot hold.
constexpr std::string_view kGetaMark = "\x81\xAC";
constexpr std::string_view kLineJoin = "; ";
// No character takes less than a third of its UTF-8 bytes in CP932 (a
// halfwidth kana), so the CP932 form of this much is longer than a field:
// the rest of a longer definition need not be converted.
constexpr std::size_t kMaxConvertedBytes = 4 * (tsv::kMaxFieldBytes + 1);

// '\n' is not among these because FlattenDefinition splits its text there first. Testing single
// bytes is enough, since the bytes of a longer UTF-8 character are all 0x80 or above.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// The text with its white space runs as single spaces, none at the ends;
// stops once out is longer than limit.
void AppendCollapsed(std::string_view text, std::string& out, std::size_t limit = SIZE_MAX) {
  bool pendingSpace = false;
  bool any = false;
  for (const char c : text) {
    if (out.size() > limit) return;
    if (IsSpace(c)) {
      // A space is owed only once a character is out, and it is written only when another follows.
      // So "  a \t b " becomes "a b", with nothing at either end.
      pendingSpace = any;
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    any = true;
    out += c;
  }
}

std::string CodePointText(std::string_view utf8) {
  os::Cp932Refusal refusal;
  // Converts once more just to learn which character was refused; a refusal without a character
  // means that the bytes did not decode.
  if (os::Cp932FromUtf8(utf8, &refusal) || !refusal.Character) return "bytes that are no UTF-8";
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(refusal.Character->CodePoint));
  return text;
}

}  // namespace

std::string FlattenDefinition(std::string_view utf8, std::size_t maxBytes) {
  std::string out;
  out.reserve(std::min(utf8.size(), maxBytes));
  while (!utf8.empty() && out.size() < maxBytes) {
    const std::size_t end = utf8.find('\n');
    const std::string_view line = utf8.substr(0, end);
    // Without the test for npos, end + 1 would wrap to 0 on the last line and the loop would not
    // end.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
    const std::size_t before = out.size();
    // The join is written before it is known whether the line holds anything, and is taken back
    // below if not: "a", an empty line and "b" give "a; b".
    if (before != 0) out += kLineJoin;
    const std::size_t joined = out.size();
    AppendCollapsed(line, out, maxBytes);
    if (out.size() == joined) out.resize(before);  // an empty line adds nothing
  }
  if (out.size() > maxBytes) {
    // The text is longer than maxBytes, so out[end] exists and is the first byte to be dropped.
    // With two characters of three bytes and a limit of 4, the cut moves back from 4 to 3 and
    // keeps the first character whole.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;  // inside a character
    out.resize(end);
  }
  return out;
}

std::optional<std::string> DefinitionTaker::Headword(SourcePosition at, std::string_view utf8) {
  std::string headword;
  AppendCollapsed(utf8, headword);
  if (headword.empty()) {
    entries_.Note(at, NoteKind::LeftOut, "an empty headword", "the headword is empty");
    return std::nullopt;
  }
  std::optional<std::string> word = encoder_.Convert(headword);
  if (!word) {
    entries_.Note(at, NoteKind::LeftOut, "a headword that CP932 cannot hold",
                  "the headword \"" + headword + "\" holds " + CodePointText(headword) + ", which CP932 cannot hold");
    return std::nullopt;
  }
  // Measured after the conversion, because the field's limit counts CP932 bytes. A headword that
  // is too long is refused, not cut.
  if (word->size() > tsv::kMaxFieldBytes) {
    entries_.Note(at, NoteKind::LeftOut, "a headword longer than a field",
                  "the headword is " + std::to_string(word->size()) + " bytes in CP932, more than " +
                      std::to_string(tsv::kMaxFieldBytes));
    return std::nullopt;
  }
  return word;
}

void DefinitionTaker::TakeConverted(SourcePosition at, std::string_view headwordUtf8, std::string_view translation) {
  if (const std::optional<std::string> word = Headword(at, headwordUtf8)) entries_.Add(at, *word, translation, {});
}

void DefinitionTaker::Take(SourcePosition at, std::string_view headwordUtf8, std::string_view definitionUtf8) {
  const std::optional<std::string> word = Headword(at, headwordUtf8);
  if (!word) return;
  std::size_t replaced = 0;
  // A character that CP932 lacks does not fail the conversion but becomes the mark and is counted
  // in replaced; an empty result is treated as invalid UTF-8.
  std::optional<std::string> translation =
      encoder_.ConvertReplacing(FlattenDefinition(definitionUtf8, kMaxConvertedBytes), kGetaMark, replaced);
  if (!translation) {
    entries_.Note(at, NoteKind::LeftOut, "a definition that is not UTF-8", "the definition is not valid UTF-8");
    return;
  }
  if (replaced != 0) {
    entries_.Note(at, NoteKind::Changed, "characters that CP932 cannot hold became 〓",
                  std::to_string(replaced) + " characters that CP932 cannot hold became 〓");
  }
  if (translation->size() > tsv::kMaxFieldBytes) {
    // The note gives the length really kept, which the cut point decides, and not the limit
    // itself.
    const std::size_t cut = tsv::Cp932CutPoint(*translation, tsv::kMaxFieldBytes);
    entries_.Note(at, NoteKind::Cut, "a definition longer than a field",
                  "the definition was cut to " + std::to_string(cut) + " bytes in CP932");
    translation->resize(cut);
  }
  entries_.Add(at, *word, *translation, {});
}

}  // namespace quildo::sources
