#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quildo::tool {

// The most files one import may divide a dictionary into: as many as a
// look-up names together.
inline constexpr std::size_t kMaxImportFiles = 8;

// The names of count files of one dictionary: path itself, then path with
// "-2", "-3", ... before its extension ("words.dic", "words-2.dic").
std::vector<std::string> PartNames(const std::string& path, std::size_t count);

}  // namespace quildo::tool
