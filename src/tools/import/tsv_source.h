#pragma once

#include <string>

#include "tools/import/imported_entries.h"
#include "tools/import/source_input.h"
#include "tools/import/tsv_reader.h"

namespace quildo::sources {

// Reads a TSV source line by line to its end into entries; the lines that
// cannot be taken are noted as left out. name is how notes name the source.
void ReadTsvSource(SourceInput& input, const std::string& name, tsv::SourceEncoding encoding, ImportedEntries& entries);

}  // namespace quildo::sources
