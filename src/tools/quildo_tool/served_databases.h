#pragma once

// The databases of serve: the dictionaries named on the command line, each
// with the further parts of it that import wrote beside it.

#include <span>
#include <string>
#include <vector>

#include "serve/dictionary_catalog.h"
#include "tools/quildo_tool/terminal.h"

namespace quildo::tool {

// A database's name: the file's name without its folder and extension, with
// the bytes that cannot stand in a DICT atom (blanks, quotes, controls) as
// "_".
std::string DatabaseName(const std::string& path);

// Opens every path with its parts DICT-2, DICT-3, ... that are there (a
// part named on its own beside its first file is not served twice). A file
// that cannot be used is reported and left out; nothing when no file is
// left. Names that two databases share get ".2", ".3", ... after them.
std::vector<serve::DatabaseFiles> OpenServedDatabases(std::span<const std::string> paths, const Terminal& terminal);

}  // namespace quildo::tool
