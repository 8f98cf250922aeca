#include "os/named_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "os/file.h"
#include "os/file_names.h"
#include "os/paths.h"

namespace quildo::os {

namespace {

// Attempts at a temporary name that nobody else holds.
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0644;
// Until it has the replaced file's permissions, no one else may read it.
constexpr mode_t kTemporaryMode = 0600;
constexpr mode_t kPermissionBits = 07777;

int WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int CloseKeepingError(int fd, int error) {
  const int closed = ::close(fd) == 0 ? 0 : errno;
  return error != 0 ? error : closed;
}

// The target's name with a mark of its own, the name cut short where the
// two together would be longer than a name may be.
std::string TemporaryName(const std::string& target, int attempt) {
  const std::string mark = ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t nameLength = std::min(target.size() - nameStart, NAME_MAX - mark.size());
  return target.substr(0, nameStart + nameLength) + mark;
}

int OpenTemporary(const std::string& target, mode_t mode, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary = TemporaryName(target, attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The owner first: giving a file away clears its set-user-ID bit. A process
// that may not give files away (EPERM) leaves them its own, and a file
// system that keeps no permissions has none to keep.
int TakeOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return errno;
  if (::fchmod(fd, old.st_mode & kPermissionBits) != 0 && errno != EPERM && errno != EOPNOTSUPP) return errno;
  return 0;
}

// old is the stat of the file that target names, or null when it names none.
int ReplaceRegular(const std::string& target, const struct stat* old, std::string_view bytes) {
  std::string temporary;
  const int fd = OpenTemporary(target, old != nullptr ? kTemporaryMode : kNewFileMode, temporary);
  if (fd < 0) return errno;
  int error = old != nullptr ? TakeOwnerAndMode(fd, *old) : 0;
  if (error == 0) error = WriteWhole(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  error = CloseKeepingError(fd, error);
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  return SyncFolderOf(target);
}

// O_TRUNC empties what can be emptied and is ignored by streams and devices;
// a stream has nothing to flush (EINVAL).
int WriteInPlace(const std::string& path, std::string_view bytes) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  int error = WriteWhole(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
  return CloseKeepingError(fd, error);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

int ReplaceNamedFile(const std::string& path, std::string_view bytes) {
  // A zero byte would end the name early and write another file.
  if (path.find('\0') != std::string::npos) return EINVAL;
  struct stat st {};
  const int statError = ::stat(path.c_str(), &st) == 0 ? 0 : errno;
  if (statError != 0 && statError != ENOENT) return statError;
  const bool exists = statError == 0;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(path, bytes);
  std::string target;
  if (const int error = EndOfLinks(path, target); error != 0) return error;
  if (!exists) return ReplaceRegular(target, nullptr, bytes);
  // A link that the kernel follows but no name reaches (a process's
  // descriptor of a deleted file, in /proc) is written through as it is.
  struct stat end {};
  if (::stat(target.c_str(), &end) != 0 || !SameFile(st, end)) return WriteInPlace(path, bytes);
  return ReplaceRegular(target, &st, bytes);
}

}  // namespace quildo::os
