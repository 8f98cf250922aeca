#pragma once

// Turns the headword and definition of a dictd or StarDict entry into the
// headword and translation of a dictionary entry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "os/cp932.h"
#include "tools/import/imported_entries.h"

namespace quildo::sources {

// The definition's lines, each without the white space around it, joined
// with "; " (empty lines dropped); every run of white space inside becomes
// one space. Stops, on a character boundary, once maxBytes are reached.
std::string FlattenDefinition(std::string_view utf8, std::size_t maxBytes = SIZE_MAX);

// Cuts a CP932 translation longer than a field to fit one, after the last
// sentence or word that ends near the field's end where there is one, and
// ends it with "…".
void CutAtWord(std::string& cp932);

// Converts the texts of one entry and adds it, or notes why it is left out.
// Pronunciations take the entries' chosen form; a character that CP932
// cannot hold is written plain where it has a plain form and becomes "〓"
// where not (each noted as a change); a translation longer than a field is
// cut with CutAtWord (noted as a cut). A headword that cannot be held even
// written plain is left out, since no one could look it up.
class DefinitionTaker {
 public:
  explicit DefinitionTaker(ImportedEntries& entries) : entries_(entries) {}

  void Take(SourcePosition at, std::string_view headwordUtf8, std::string_view definitionUtf8);
  // With a translation already in CP932, as another headword's.
  void TakeConverted(SourcePosition at, std::string_view headwordUtf8, std::string_view translation);

 private:
  struct Converted {
    std::optional<std::string> Text;  // none when the definition is not UTF-8
    std::size_t Pronunciations = 0;
    std::size_t Unreadable = 0;
    std::size_t Transliterated = 0;
    std::size_t Replaced = 0;
    // The definition was longer than the bytes flattened of it.
    bool FlattenedInPart = false;
  };
  Converted Convert(std::string_view definitionUtf8, std::size_t maxBytes);
  void NoteChanges(SourcePosition at, const Converted& converted);
  std::optional<std::string> Headword(SourcePosition at, std::string_view utf8);
  void NotePronunciations(SourcePosition at, std::size_t count);

  ImportedEntries& entries_;
  os::Cp932Encoder encoder_;
};

}  // namespace quildo::sources
