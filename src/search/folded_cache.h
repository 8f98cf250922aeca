#pragma once

// Folded indexes kept between runs, one file per dictionary, so that a
// second start reads in a moment what the first one built.

#include <memory>
#include <string>

#include "dict/dictionary.h"
#include "search/folded_index.h"

namespace quildo::search {

// The index that the folder holds for dict's file as the dictionary read
// it: the same file (device, inode), the same stamp (size, change times),
// this program's format, and as many entries as the file's size holds.
// Null otherwise, and when the file cannot be read; nothing is said either
// way. The index reads the file where it lies, mapped, and its checksum is
// not yet known: its Store() verifies it.
std::shared_ptr<const FoldedIndex> ReadFoldedCache(const std::string& folder, Dictionary& dict);

// Keeps index for dict's file in the folder, made if need be, replacing
// what was there whole or not at all. A folder that cannot be written, or
// a stamp that could miss a change, keeps nothing, and nothing is said.
void WriteFoldedCache(const std::string& folder, Dictionary& dict, const FoldedIndex& index);

}  // namespace quildo::search
