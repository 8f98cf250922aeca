#pragma once

// A built dictionary written to a file, which every benchmark that makes
// its own dictionaries does.

#include <cstdio>
#include <string>

#include "dict/builder.h"

namespace quildo::bench {

// Whether the build succeeded and its bytes are all in the file at path.
inline bool WriteBuiltFile(const std::string& path, const BuildResult& built) {
  if (!built.Ok()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(built.Bytes.data(), 1, built.Bytes.size(), file) == built.Bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace quildo::bench
