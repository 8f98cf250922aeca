#include "tools/import/pronunciation.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>

#include "os/utf8_char.h"

namespace quildo::sources {
namespace {

struct Symbol {
  char32_t Ipa;
  std::string_view XSampa;
};

// X-SAMPA, sorted by code point for a binary search. The Latin-1 and Greek
// letters that IPA borrows (æ, ç, ð, ø, β, θ, χ) are among them: inside a
// pronunciation they are sounds, not letters to strip of an accent. A few
// marks that X-SAMPA has no symbol for, and that only refine a sound
// already written, are left out (an empty form).
constexpr Symbol kXSampa[] = {
    {0x00E3, "a~"},   {0x00E4, "a_\""},  {0x00E6, "{"},    {0x00E7, "C"},   {0x00F0, "D"},      {0x00F5, "o~"},
    {0x00F6, "o_\""}, {0x00F8, "2"},     {0x00FC, "u_\""}, {0x0127, "X\\"}, {0x0129, "i~"},     {0x014B, "N"},
    {0x014F, "o_X"},  {0x0153, "9"},     {0x0169, "u~"},   {0x01C0, "|\\"}, {0x01C1, "|\\|\\"}, {0x01C2, "=\\"},
    {0x01C3, "!\\"},  {0x0250, "6"},     {0x0251, "A"},    {0x0252, "Q"},   {0x0253, "b_<"},    {0x0254, "O"},
    {0x0255, "s\\"},  {0x0256, "d`"},    {0x0257, "d_<"},  {0x0258, "@\\"}, {0x0259, "@"},      {0x025A, "@`"},
    {0x025B, "E"},    {0x025C, "3"},     {0x025D, "3`"},   {0x025E, "3\\"}, {0x025F, "J\\"},    {0x0260, "g_<"},
    {0x0261, "g"},    {0x0262, "G\\"},   {0x0263, "G"},    {0x0264, "7"},   {0x0265, "H"},      {0x0266, "h\\"},
    {0x0267, "x\\"},  {0x0268, "1"},     {0x026A, "I"},    {0x026B, "5"},   {0x026C, "K"},      {0x026D, "l`"},
    {0x026E, "K\\"},  {0x026F, "M"},     {0x0270, "M\\"},  {0x0271, "F"},   {0x0272, "J"},      {0x0273, "n`"},
    {0x0274, "N\\"},  {0x0275, "8"},     {0x0276, "&"},    {0x0278, "p\\"}, {0x0279, "r\\"},    {0x027A, "l\\"},
    {0x027B, "r\\`"}, {0x027D, "r`"},    {0x027E, "4"},    {0x0280, "R\\"}, {0x0281, "R"},      {0x0282, "s`"},
    {0x0283, "S"},    {0x0284, "J\\_<"}, {0x0288, "t`"},   {0x0289, "}"},   {0x028A, "U"},      {0x028B, "P"},
    {0x028C, "V"},    {0x028D, "W"},     {0x028E, "L"},    {0x028F, "Y"},   {0x0290, "z`"},     {0x0291, "z\\"},
    {0x0292, "Z"},    {0x0294, "?"},     {0x0295, "?\\"},  {0x0297, "|\\"}, {0x0299, "B\\"},    {0x029B, "G\\_<"},
    {0x029D, "j\\"},  {0x029F, "L\\"},   {0x02A1, ">\\"},  {0x02A2, "<\\"}, {0x02A4, "dZ"},     {0x02A7, "tS"},
    {0x02B0, "_h"},   {0x02B1, "_h\\"},  {0x02B2, "'"},    {0x02B7, "_w"},  {0x02C0, "_?\\"},   {0x02C8, "\""},
    {0x02CC, "%"},    {0x02D0, ":"},     {0x02D1, ":\\"},  {0x02D4, "_r"},  {0x02DE, "`"},      {0x02E0, "_G"},
    {0x02E1, "_l"},   {0x02E4, "_?\\"},  {0x02E5, "_T"},   {0x02E6, "_H"},  {0x02E7, "_M"},     {0x02E8, "_L"},
    {0x02E9, "_B"},   {0x0300, "_L"},    {0x0301, "_H"},   {0x0303, "~"},   {0x0306, "_X"},     {0x0308, "_\""},
    {0x030A, "_0"},   {0x030D, ""},      {0x0318, "_A"},   {0x0319, "_q"},  {0x031A, "_}"},     {0x031C, "_c"},
    {0x031D, "_r"},   {0x031E, "_o"},    {0x031F, "_+"},   {0x0320, "_-"},  {0x0324, "_t"},     {0x0325, "_0"},
    {0x0329, "="},    {0x032A, "_d"},    {0x032C, "_v"},   {0x032F, "_^"},  {0x0330, "_k"},     {0x0334, "_e"},
    {0x0339, "_O"},   {0x033A, "_a"},    {0x033B, "_m"},   {0x0347, ""},    {0x035C, "_"},      {0x0361, "_"},
    {0x03B2, "B"},    {0x03B8, "T"},     {0x03C7, "X"},    {0x1D4A, "@"},   {0x1D5D, "_B"},     {0x1DC8, ""},
    {0x1EBD, "e~"},   {0x203F, "-\\"},   {0x207F, "_n"},
};

// IPA's own blocks: a run between slashes that holds one of these is a
// pronunciation, not a path or a fraction.
bool IsIpaBlock(char32_t c) { return (c >= 0x0250 && c <= 0x036F) || (c >= 0x1D00 && c <= 0x1DBF); }

constexpr std::string_view kOpeners = "/[";

char CloserOf(char opener) { return opener == '/' ? '/' : ']'; }

bool HoldsIpa(std::string_view run) {
  for (std::size_t i = 0; i < run.size();) {
    const std::optional<os::Utf8Char> c = os::Utf8CharAt(run, i);
    if (!c) return false;
    if (IsIpaBlock(c->CodePoint)) return true;
    i += c->Length;
  }
  return false;
}

const Symbol* Find(char32_t symbol) {
  const auto at = std::lower_bound(std::begin(kXSampa), std::end(kXSampa), symbol,
                                   [](const Symbol& s, char32_t c) { return s.Ipa < c; });
  return at != std::end(kXSampa) && at->Ipa == symbol ? &*at : nullptr;
}

std::string InXSampa(std::string_view run) {
  std::string out;
  for (std::size_t i = 0; i < run.size();) {
    const std::optional<os::Utf8Char> c = os::Utf8CharAt(run, i);
    const std::size_t length = c ? c->Length : 1;
    const Symbol* symbol = c ? Find(c->CodePoint) : nullptr;
    if (symbol == nullptr) {
      out.append(run.substr(i, length));
    } else {
      out += symbol->XSampa;
    }
    i += length;
  }
  return out;
}

// Where the pronunciation that opens at `open` ends (its closer), or npos
// when the run is none: no closer on its line, or no IPA inside.
std::size_t PronunciationEnd(std::string_view text, std::size_t open) {
  const std::size_t close = text.find(CloserOf(text[open]), open + 1);
  if (close == std::string_view::npos) return close;
  const std::string_view inside = text.substr(open + 1, close - open - 1);
  if (inside.find('\n') != std::string_view::npos || !HoldsIpa(inside)) return std::string_view::npos;
  return close;
}

// A speech synthesizer marks a switch of language with the language's code
// in parentheses: "(en)".
bool SwitchesLanguage(std::string_view run) {
  for (std::size_t at = run.find('('); at != std::string_view::npos; at = run.find('(', at + 1)) {
    if (at + 3 < run.size() && run[at + 3] == ')' && std::islower(static_cast<unsigned char>(run[at + 1])) &&
        std::islower(static_cast<unsigned char>(run[at + 2]))) {
      return true;
    }
  }
  return false;
}

void DropSpaceBefore(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
}

// A line that held only a pronunciation leaves its joint behind: "; " or
// ", " at either end, or two in a row.
void TidyJoints(std::string& text) {
  for (const std::string_view joint : {std::string_view("; "), std::string_view(", ")}) {
    const std::string twice = std::string(joint) + std::string(joint);
    for (std::size_t at = text.find(twice); at != std::string::npos; at = text.find(twice, at)) {
      text.erase(at, joint.size());
    }
    if (text.starts_with(joint)) text.erase(0, joint.size());
  }
  for (;;) {
    DropSpaceBefore(text);
    if (!text.ends_with(';') && !text.ends_with(',')) return;
    text.pop_back();
  }
}

}  // namespace

std::string_view XSampaOf(char32_t symbol) {
  const Symbol* found = Find(symbol);
  return found != nullptr ? found->XSampa : std::string_view{};
}

PronunciationChange ChangePronunciations(std::string_view utf8, PronunciationForm form) {
  PronunciationChange change;
  std::size_t copied = 0;
  for (std::size_t open = utf8.find_first_of(kOpeners); open != std::string_view::npos;
       open = utf8.find_first_of(kOpeners, open + 1)) {
    const std::size_t close = PronunciationEnd(utf8, open);
    if (close == std::string_view::npos) continue;
    ++change.Pronunciations;
    change.Text.append(utf8.substr(copied, open - copied));
    const std::string_view inside = utf8.substr(open + 1, close - open - 1);
    const bool unreadable = form == PronunciationForm::Ascii && SwitchesLanguage(inside);
    if (unreadable) ++change.Unreadable;
    if (form == PronunciationForm::Drop || unreadable) {
      DropSpaceBefore(change.Text);
    } else {
      change.Text += utf8[open];
      change.Text += form == PronunciationForm::Ascii ? InXSampa(inside) : std::string(inside);
      change.Text += utf8[close];
    }
    copied = close + 1;
    open = close;
  }
  change.Text.append(utf8.substr(copied));
  if ((form == PronunciationForm::Drop && change.Pronunciations != 0) || change.Unreadable != 0) {
    TidyJoints(change.Text);
  }
  return change;
}

}  // namespace quildo::sources
