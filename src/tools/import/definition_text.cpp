#include "tools/import/definition_text.h"

#include <algorithm>
#include <cstdio>

#include "os/transliteration.h"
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

// A cut text ends with "…" (CP932), after the last sentence or word that
// ends within the last kCutLookBack bytes; none: on a character boundary.
constexpr std::string_view kCutMark = "\x81\x63";
constexpr std::size_t kCutLookBack = 40;

// Bytes below 0x40 are never the second byte of a CP932 character, so a
// place just past one of these is always a character boundary.
bool EndsSentence(std::string_view text, std::size_t at) {
  return (text[at - 1] == '.' || text[at - 1] == ';') && (at == text.size() || text[at] == ' ');
}

std::size_t WordCutPoint(std::string_view cp932, std::size_t maxBytes) {
  const std::size_t hard = tsv::Cp932CutPoint(cp932, maxBytes);
  const std::size_t floor = hard > kCutLookBack ? hard - kCutLookBack : 0;
  for (std::size_t at = hard; at > floor; --at) {
    if (EndsSentence(cp932, at)) return at;
  }
  for (std::size_t at = hard; at > floor; --at) {
    if (cp932[at - 1] == ' ') return at - 1;
  }
  return hard;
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

void CutAtWord(std::string& cp932) {
  std::size_t keep = WordCutPoint(cp932, tsv::kMaxFieldBytes - kCutMark.size());
  while (keep > 0 && (cp932[keep - 1] == ' ' || cp932[keep - 1] == ',' || cp932[keep - 1] == ';')) --keep;
  cp932.resize(keep);
  cp932 += kCutMark;
}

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
    // attaché is found as attache, which a reader types anyway; a headword
    // left out is found by nobody.
    const std::string plain = os::Transliterated(headword);
    word = encoder_.Convert(plain);
    if (word) {
      entries_.Note(at, NoteKind::Changed, "a headword transliterated",
                    "the headword \"" + headword + "\" was imported as \"" + plain + "\"");
    }
  }
  if (!word) {
    entries_.Note(at, NoteKind::LeftOut, "a headword that CP932 cannot hold",
                  "the headword \"" + headword + "\" holds " + CodePointText(headword) + ", which CP932 cannot hold");
    return std::nullopt;
  }
  if (word->size() > tsv::kMaxFieldBytes) {
    entries_.Note(at, NoteKind::LeftOut, "a headword longer than a field",
                  "the headword is " + std::to_string(word->size()) + " bytes in CP932, more than " +
                      std::to_string(tsv::kMaxFieldBytes));
    return std::nullopt;
  }
  return word;
}

void DefinitionTaker::NotePronunciations(SourcePosition at, std::size_t count) {
  if (count == 0 || entries_.Pronunciations == PronunciationForm::Keep) return;
  const bool ascii = entries_.Pronunciations == PronunciationForm::Ascii;
  entries_.Note(at, NoteKind::Changed, ascii ? "pronunciations written in X-SAMPA" : "pronunciations dropped",
                std::to_string(count) + (ascii ? " pronunciations written in X-SAMPA" : " pronunciations dropped"));
}

void DefinitionTaker::TakeConverted(SourcePosition at, std::string_view headwordUtf8, std::string_view translation) {
  if (const std::optional<std::string> word = Headword(at, headwordUtf8)) entries_.Add(at, *word, translation, {});
}

DefinitionTaker::Converted DefinitionTaker::Convert(std::string_view definitionUtf8, std::size_t maxBytes) {
  Converted converted;
  const std::string flat = FlattenDefinition(definitionUtf8, maxBytes);
  converted.FlattenedInPart = flat.size() >= maxBytes;
  const PronunciationChange pronounced = ChangePronunciations(flat, entries_.Pronunciations);
  converted.Pronunciations = pronounced.Pronunciations - pronounced.Unreadable;
  converted.Unreadable = pronounced.Unreadable;
  const std::string plain = os::Transliterated(pronounced.Text, &converted.Transliterated);
  converted.Text = encoder_.ConvertReplacing(plain, kGetaMark, converted.Replaced);
  return converted;
}

void DefinitionTaker::NoteChanges(SourcePosition at, const Converted& converted) {
  NotePronunciations(at, converted.Pronunciations);
  if (converted.Unreadable != 0) {
    entries_.Note(at, NoteKind::Changed, "pronunciations that name their characters dropped",
                  std::to_string(converted.Unreadable) +
                      " pronunciations that name their characters in another language dropped");
  }
  if (converted.Transliterated != 0) {
    entries_.Note(at, NoteKind::Changed, "characters that CP932 cannot hold transliterated",
                  std::to_string(converted.Transliterated) + " characters that CP932 cannot hold transliterated");
  }
  if (converted.Replaced != 0) {
    entries_.Note(at, NoteKind::Changed, "characters that CP932 cannot hold became 〓",
                  std::to_string(converted.Replaced) + " characters that CP932 cannot hold became 〓");
  }
}

void DefinitionTaker::Take(SourcePosition at, std::string_view headwordUtf8, std::string_view definitionUtf8) {
  const std::optional<std::string> word = Headword(at, headwordUtf8);
  if (!word) return;
  Converted converted = Convert(definitionUtf8, kMaxConvertedBytes);
  if (!converted.Text) {
    entries_.Note(at, NoteKind::LeftOut, "a definition that is not UTF-8", "the definition is not valid UTF-8");
    return;
  }
  NoteChanges(at, converted);
  std::string& translation = *converted.Text;
  if (translation.size() > tsv::kMaxFieldBytes) {
    // Only a definition cut before its conversion needs converting whole to
    // tell how much of it the cut loses.
    const std::optional<std::string> whole =
        converted.FlattenedInPart ? Convert(definitionUtf8, SIZE_MAX).Text : std::nullopt;
    const std::size_t wholeSize = whole ? whole->size() : translation.size();
    CutAtWord(translation);
    entries_.CutBytes += wholeSize - std::min(wholeSize, translation.size());
    entries_.Note(at, NoteKind::Cut, "a definition longer than a field",
                  "the definition was cut from " + std::to_string(wholeSize) + " to " +
                      std::to_string(translation.size()) + " bytes in CP932");
  }
  entries_.Add(at, *word, translation, {});
}

}  // namespace quildo::sources
