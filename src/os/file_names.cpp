#include "os/file_names.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/file.h"

namespace quildo::os {

namespace {

// As many links in a row as the kernel follows before ELOOP.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Only the last name needs following: a folder reached through a link is
// the same folder whichever name reached it, and so is what lies in it.
// One readlink for a name that is no link, where realpath would look at
// every folder of the path.
std::string ResolvedPath(const std::string& path) {
  std::string resolved = path;
  char target[4096];
  for (int i = 0; i < kMostLinks; ++i) {
    const ssize_t length = ::readlink(resolved.c_str(), target, sizeof(target));
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof(target)) return resolved;
    const std::string link(target, static_cast<std::size_t>(length));
    if (link.empty()) return resolved;
    const std::string next = link.front() == '/' ? link : FolderOf(resolved) + link;
    // A link to nothing by that name (a /proc/self/fd link to an open file
    // without one, say) names no folder to keep files in.
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) return resolved;
    resolved = next;
  }
  return resolved;
}

int MoveAside(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) return errno;
  return SyncFolderOf(to);
}

}  // namespace quildo::os
