#pragma once

// What a reader of a source hands to the build: the entries, where each one
// came from, and notes on what had to be cut, changed or left out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dict/build_entry_list.h"
#include "tools/import/pronunciation.h"

namespace quildo::sources {

enum class NoteKind : std::uint8_t {
  Cut,      // a text longer than a field was cut
  Changed,  // characters were replaced, or data that is no text dropped
  LeftOut,  // the entry is not in the dictionary
};

struct SourcePosition {
  std::uint32_t File = 0;    // into ImportedEntries::Files
  std::uint64_t Number = 0;  // line or entry number, from 1
};

struct SourceNote {
  SourcePosition At;
  NoteKind Kind = NoteKind::LeftOut;
  std::string Category;  // the summary counts by it, e.g. "no text"
  std::string Message;   // the whole reason, e.g. "the headword holds U+1F600, which CP932 cannot hold"
};

struct SourceFile {
  std::string Name;
  bool NumbersLines = true;  // else its positions count entries
};

// What a source says about itself rather than about a word (dictd's
// "00-database-info" and the like): kept for the summary, never an entry.
struct SourceInformation {
  std::string Name;  // as the source names it, e.g. "00-gcide-short"
  std::string Text;  // UTF-8, its lines joined
};

struct ImportedEntries {
  BuildEntryList Entries;
  std::vector<SourcePosition> Positions;  // one for each entry
  std::vector<SourceFile> Files;
  // Every note left out, and with KeepEveryNote the cuts and changes too;
  // Counts counts them all, by kind and category.
  std::vector<SourceNote> Notes;
  std::map<std::pair<NoteKind, std::string>, std::size_t> Counts;
  std::vector<SourceInformation> Information;
  std::uint64_t CutBytes = 0;  // CP932 bytes that cut texts lost, in all
  bool KeepEveryNote = false;
  // How the pronunciations in definitions are written.
  PronunciationForm Pronunciations = PronunciationForm::Ascii;
  // Called now and then with the count of entries read so far.
  std::function<void(std::size_t)> Progress;

  std::uint32_t AddFile(std::string name, bool numbersLines);
  void Add(SourcePosition at, std::string_view word, std::string_view translation, std::string_view example);
  void Note(SourcePosition at, NoteKind kind, std::string category, std::string message);
  // "words.tsv:12", or "x.idx: entry 5".
  std::string Where(SourcePosition at) const;
};

}  // namespace quildo::sources
