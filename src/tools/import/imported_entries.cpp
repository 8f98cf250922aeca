/*
 * Collects what a source reader produces. AddFile returns the index that positions use to name
 * their file, so a file has to be added before Where is asked about it. Entries and Positions grow
 * together, which keeps the position of entry k at Positions[k].
 */
#include "tools/import/imported_entries.h"

namespace quildo::sources {

namespace {

constexpr std::size_t kProgressStep = 16384;

}  // namespace

std::uint32_t ImportedEntries::AddFile(std::string name, bool numbersLines) {
  Files.push_back({std::move(name), numbersLines});
  return static_cast<std::uint32_t>(Files.size() - 1);
}

void ImportedEntries::Add(SourcePosition at, std::string_view word, std::string_view translation,
                          std::string_view example) {
  Entries.Add(word, translation, example);
  Positions.push_back(at);
  // Counts the entry just added, so the calls come at 16384, 32768 and so on.
  if (Progress && Positions.size() % kProgressStep == 0) Progress(Positions.size());
}

void ImportedEntries::Note(SourcePosition at, NoteKind kind, std::string category, std::string message) {
  // The key copies category, so this must come before the move below empties it.
  ++Counts[{kind, category}];
  // A large source may have a cut or change in most entries: without a
  // report they are only counted.
  if (kind == NoteKind::LeftOut || KeepEveryNote) Notes.push_back({at, kind, std::move(category), std::move(message)});
}

std::string ImportedEntries::Where(SourcePosition at) const {
  const SourceFile& file = Files[at.File];
  return file.NumbersLines ? file.Name + ":" + std::to_string(at.Number)
                           : file.Name + ": entry " + std::to_string(at.Number);
}

}  // namespace quildo::sources
