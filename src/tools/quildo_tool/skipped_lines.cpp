/*
 * Merges two sources of skipped lines, the reader's problems and the builder's left-out entries,
 * into one list ordered by line.
 */
#include "tools/quildo_tool/skipped_lines.h"

#include <algorithm>

namespace quildo::tool {

std::vector<SkippedLine> SkippedLines(const tsv::TsvContents& contents, const BuildResult& built) {
  std::vector<SkippedLine> skipped;
  skipped.reserve(contents.Problems.size() + built.LeftOut.size());
  for (const tsv::TsvProblem& problem : contents.Problems) {
    skipped.push_back({problem.Line, tsv::DescribeProblem(problem)});
  }
  for (const LeftOutEntry& left : built.LeftOut) {
    // Entry is an index into contents.Entries, so built must come from these same contents.
    skipped.push_back({contents.Entries[left.Entry].Line, "left out: " + left.Message});
  }
  // Stable, so for equal lines the reader's problems stay first.
  std::stable_sort(skipped.begin(), skipped.end(),
                   [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
  return skipped;
}

}  // namespace quildo::tool
