#pragma once

// The lines of an import that did not become entries: those the reader
// refused and those the builder left out.

#include <cstddef>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "tools/import/tsv_reader.h"

namespace quildo::tool {

struct SkippedLine {
  std::size_t line = 0;  // from 1
  std::string reason;    // in English, without the line
};

// In line order. built holds the build of contents' entries.
std::vector<SkippedLine> SkippedLines(const tsv::TsvContents& contents, const BuildResult& built);

}  // namespace quildo::tool
