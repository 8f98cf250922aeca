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

// Converts the texts of one entry and adds it, or notes why it is left out.
// A character that CP932 cannot hold becomes "〓" in the translation (noted
// as a change); a translation longer than a field is cut on a character
// boundary (noted as a cut). A headword that cannot be held whole is left
// out, since no one could look it up.
class DefinitionTaker {
 public:
  explicit DefinitionTaker(ImportedEntries& entries) : entries_(entries) {}

  void Take(SourcePosition at, std::string_view headwordUtf8, std::string_view definitionUtf8);
  // With a translation already in CP932, as another headword's.
  void TakeConverted(SourcePosition at, std::string_view headwordUtf8, std::string_view translation);

 private:
  std::optional<std::string> Headword(SourcePosition at, std::string_view utf8);

  ImportedEntries& entries_;
  os::Cp932Encoder encoder_;
};

}  // namespace quildo::sources
