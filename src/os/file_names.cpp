#include "os/file_names.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "os/file.h"
#include "os/paths.h"

namespace quildo::os {

namespace {

// As many links as the kernel follows in one name.
constexpr int kMaxLinkHops = 40;

// A relative link's text names a file from the folder that holds the link.
std::string LinkDestination(const std::string& link, const std::string& text) {
  if (text.starts_with('/')) return text;
  const std::string folder = ParentFolder(link);
  if (folder.empty()) return text;
  return folder == "/" ? folder + text : folder + "/" + text;
}

}  // namespace

int EndOfLinks(const std::string& path, std::string& end) {
  end = path;
  std::string text;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(end.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    text.resize(PATH_MAX);
    const ssize_t n = ::readlink(end.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == text.size()) return ENAMETOOLONG;
    end = LinkDestination(end, text.substr(0, static_cast<std::size_t>(n)));
  }
  return ELOOP;
}

std::string ResolvedPath(const std::string& path) {
  std::string end;
  struct stat st {};
  if (EndOfLinks(path, end) != 0 || ::stat(end.c_str(), &st) != 0) return path;
  return end;
}

int MoveAside(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) return errno;
  return SyncFolderOf(to);
}

}  // namespace quildo::os
