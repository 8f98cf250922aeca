#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quildo::tsv {

struct CreateFileResult {
  // 0, or the errno of the step that failed; EEXIST when path names
  // something already.
  int Error = 0;
  // Whether path now holds all of bytes. With an Error, only the flush of
  // the folder that records the new name failed.
  bool Created = false;
};

// Creates path holding bytes, never over an existing file, and never with
// part of them under that name: the bytes go to a temporary file in the same
// folder, reach the disk, and only then get the name.
[[nodiscard]] CreateFileResult CreateNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quildo::tsv
