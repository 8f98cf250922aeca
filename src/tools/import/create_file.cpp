#include "tools/import/create_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "tools/import/write_all.h"

namespace quildo::tsv {

namespace {

// Attempts at a temporary name that nobody else holds.
constexpr int kTemporaryNameTries = 100;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens a fresh file next to path; the umask decides its mode, as for any
// file the user creates.
int OpenTemporary(const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    temporary = path + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int WriteTemporary(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& temporary) {
  const int fd = OpenTemporary(path, temporary);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

// link(2) never replaces a file; where the file system has no hard links,
// a rename that refuses to replace does the same. Either way the temporary
// name is gone afterwards.
int GiveName(const std::string& temporary, const std::string& path) {
  int error = ::link(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // A rename that cannot refuse to replace tells nothing new.
    if (errno != EINVAL && errno != ENOSYS) error = errno;
  }
  ::unlink(temporary.c_str());
  return error;
}

int SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace

CreateFileResult CreateNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  CreateFileResult result;
  std::string temporary;
  result.Error = WriteTemporary(path, bytes, temporary);
  if (result.Error != 0) return result;
  result.Error = GiveName(temporary, path);
  if (result.Error != 0) return result;
  result.Created = true;
  result.Error = SyncFolder(path);
  return result;
}

}  // namespace quildo::tsv
