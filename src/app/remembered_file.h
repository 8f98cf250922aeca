#pragma once

// What the files of remembered state share: read whole with their problems
// named, split into lines, and written atomically into a folder made when
// missing.

#include <string>
#include <string_view>
#include <vector>

namespace quildo::app {

// None of these files comes near it; a larger one is not read.
inline constexpr std::size_t kMaxRememberedBytes = 1024 * 1024;

struct RememberedText {
  std::string Text;
  std::vector<std::string> Problems;
  // False when the file is there but could not be read: writing it would
  // lose what it holds.
  bool Readable = true;
};

// A missing file is an empty text without a problem.
RememberedText ReadRememberedFile(const std::string& path);
// 0 or the errno of the step that failed.
[[nodiscard]] int WriteRememberedFile(const std::string& path, std::string_view text);

// The lines of text without their line ends (LF or CR LF); a last line
// needs no line end.
std::vector<std::string_view> LinesOf(std::string_view text);

// "name:line: what: text", as the preferences name theirs.
std::string LineProblem(std::string_view name, std::size_t lineNumber, std::string_view what, std::string_view line);

}  // namespace quildo::app
