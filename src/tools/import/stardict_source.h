#pragma once

#include <string>

#include "tools/import/imported_entries.h"

namespace quildo::sources {

// Reads a StarDict dictionary: ifoPath names NAME.ifo, beside which lie
// NAME.idx or NAME.idx.gz, NAME.dict or NAME.dict.dz, and maybe NAME.syn,
// whose synonyms become headwords with their word's translation. The text
// fields become the translation (markup removed); other data is left out
// and noted. An empty text, or what makes the source unusable (nothing is
// then to be written).
std::string ReadStarDictSource(const std::string& ifoPath, ImportedEntries& entries);

}  // namespace quildo::sources
