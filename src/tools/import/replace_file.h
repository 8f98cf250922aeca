#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quildo::tsv {

// Writes bytes to path + ".tmp", flushes it to the disk and renames it over
// path, so that path holds either its old contents or all of the new ones.
// Returns 0, or the errno of the step that failed (the temporary file is
// then removed).
[[nodiscard]] int ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quildo::tsv
