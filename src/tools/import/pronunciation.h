#pragma once

// Pronunciations in a definition's text. Sources write them in IPA between
// slashes or brackets ("apple /ˈæpəl/"), which CP932 cannot hold: written
// as they stand they become rows of "〓". X-SAMPA writes every IPA symbol in
// ASCII, one to one, so a reader who knows IPA can read it back.

#include <cstddef>
#include <string>
#include <string_view>

namespace quildo::sources {

enum class PronunciationForm : unsigned char {
  Ascii,  // IPA written in X-SAMPA
  Keep,   // left as the source has it
  Drop,   // taken out of the text
};

struct PronunciationChange {
  std::string Text;
  std::size_t Pronunciations = 0;  // pronunciations found (and changed, unless kept)
  // Of those, the ones dropped in the ASCII form as they name characters
  // instead of sounding them: a speech synthesizer's pronunciation that
  // switched language, "(en)dʒˈapəniːz(ja)lˈe̞tə" ("Japanese letter") for a
  // kanji it could not read, is no help to a reader.
  std::size_t Unreadable = 0;
};

// The text with each pronunciation in the chosen form. A pronunciation is
// a run between "/" and "/" or "[" and "]" on one line that holds at least
// one IPA symbol outside Latin-1; a symbol that X-SAMPA lacks is left as it
// stands.
PronunciationChange ChangePronunciations(std::string_view utf8, PronunciationForm form);

// The X-SAMPA form of one IPA symbol, or nothing when there is none here.
std::string_view XSampaOf(char32_t symbol);

}  // namespace quildo::sources
