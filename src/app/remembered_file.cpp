#include "app/remembered_file.h"

#include <cerrno>
#include <cstring>

#include "os/file.h"
#include "os/named_file.h"
#include "os/paths.h"

namespace quildo::app {

namespace {
constexpr mode_t kFolderMode = 0700;
}  // namespace

RememberedText ReadRememberedFile(const std::string& path) {
  RememberedText read;
  const int error = os::ReadWholeFile(path, kMaxRememberedBytes, read.Text);
  if (error == 0 || error == ENOENT) return read;
  read.Text.clear();
  read.Readable = false;
  read.Problems.push_back(path + ": cannot be read (" + std::strerror(error) + "), not used and not saved");
  return read;
}

int WriteRememberedFile(const std::string& path, std::string_view text) {
  const std::string folder = os::ParentFolder(path);
  if (!folder.empty()) {
    if (const int error = os::MakeFolders(folder, kFolderMode); error != 0) return error;
  }
  return os::ReplaceNamedFile(path, text);
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

std::string LineProblem(std::string_view name, std::size_t lineNumber, std::string_view what, std::string_view line) {
  return std::string(name) + ":" + std::to_string(lineNumber) + ": " + std::string(what) + ": " + std::string(line);
}

}  // namespace quildo::app
