#pragma once

// What an import tells about the entries it cut, changed or left out: the
// summary's counts, the listing on standard error and the --report file.

#include <string>
#include <vector>

#include "dict/builder.h"
#include "tools/import/imported_entries.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// Adds the entries that the build left out to the notes.
void NoteLeftOut(const std::vector<LeftOutEntry>& leftOut, sources::ImportedEntries& entries);

// One line for each kind of note there is, e.g. "left out 3 entries: 2 no
// tab between headword and translation; 1 an empty headword".
std::vector<std::string> NoteSummary(const sources::ImportedEntries& entries);

// A line for each text the source holds about itself, cut to a line's
// length: what the source is, where it came from.
std::vector<std::string> InformationSummary(const sources::ImportedEntries& entries);

// The summary's last line when entries were left out: the file was written,
// and the exit code says something is missing from it.
std::string LeftOutLine(std::size_t leftOut);

std::size_t CountNotes(const sources::ImportedEntries& entries, sources::NoteKind kind);

// The entries left out, one line each on standard error, up to a few; the
// rest are counted and the report named.
void ListLeftOut(const sources::ImportedEntries& entries, const Terminal& terminal);

// Every note in source order, "WHERE: KIND: MESSAGE" (UTF-8); 0 or an errno.
int WriteReport(const std::string& path, const sources::ImportedEntries& entries);

}  // namespace quildo::tool
