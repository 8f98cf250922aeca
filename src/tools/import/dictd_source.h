#pragma once

#include <string>

#include "tools/import/imported_entries.h"

namespace quildo::sources {

// Reads a dictd dictionary: source names NAME.index (or NAME.dict.dz or
// NAME.dict), whose definitions are in NAME.dict.dz or NAME.dict beside it. The 00-database-* entries
// describe the database and are no headwords. An empty text, or what makes
// the source unusable (nothing is then to be written).
std::string ReadDictdSource(const std::string& source, ImportedEntries& entries);

}  // namespace quildo::sources
