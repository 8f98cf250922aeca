/*
 * Tests names, makes chains of folders and splits off a path's parent, working on the path text
 * and asking the file system afresh each time.
 */
#include "os/paths.h"

#include <sys/stat.h>

#include <cerrno>

namespace quildo::os {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool EntryExists(const std::string& path) {
  struct stat st {};
  return path.find('\0') == std::string::npos && ::lstat(path.c_str(), &st) == 0;
}

int MakeFolders(const std::string& path, mode_t mode) {
  if (path.find('\0') != std::string::npos) return EINVAL;
  // Each prefix that ends before a '/', then the whole path.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // "/a/b" gives "/a", then "/a/b"; searching from 1 skips the root's slash.
    const std::string prefix = path.substr(0, end);
    // In "a//b" the prefix "a/" is skipped, as "a" was already handled.
    if (!prefix.empty() && prefix.back() != '/' && !IsFolder(prefix)) {
      if (::mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST) return errno;
      // EEXIST may mean a folder just made by another process, or a plain file; this tells them
      // apart.
      if (!IsFolder(prefix)) return ENOTDIR;
    }
    if (end == std::string::npos) return 0;
  }
}

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace quildo::os
