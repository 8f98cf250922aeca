#include "os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cstring>
#include <utility>

namespace quildo::os {

File::~File() { Close(); }

// The source is left at -1, so its destructor closes nothing and the descriptor keeps one owner.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the descriptor it is about to take over.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

namespace {

// 0 when kinds accepts the file st describes, else EISDIR or its RefusedKind.
int KindRefusal(const struct stat& st, FileKinds kinds) {
  // Comes before the test for Any, so a directory is refused whichever kinds are accepted.
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (kinds == FileKinds::Any || S_ISREG(st.st_mode)) return 0;
  if (S_ISFIFO(st.st_mode)) return static_cast<int>(RefusedKind::Fifo);
  if (S_ISCHR(st.st_mode)) return static_cast<int>(RefusedKind::CharacterDevice);
  if (S_ISBLK(st.st_mode)) return static_cast<int>(RefusedKind::BlockDevice);
  if (S_ISSOCK(st.st_mode)) return static_cast<int>(RefusedKind::Socket);
  return static_cast<int>(RefusedKind::Other);
}

// A socket cannot be opened at all (ENXIO); say what it is instead.
int OpenFailure(const std::string& path, int error) {
  struct stat st {};
  // ENXIO has other causes too, so only a stat that shows a socket replaces it; otherwise the
  // first error stands.
  if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
    return static_cast<int>(RefusedKind::Socket);
  }
  return error;
}

}  // namespace

std::string DescribeOpenError(int error) {
  switch (static_cast<RefusedKind>(error)) {
    case RefusedKind::Fifo:
      return "a FIFO (named pipe), not a regular file";
    case RefusedKind::CharacterDevice:
      return "a character device, not a regular file";
    case RefusedKind::BlockDevice:
      return "a block device, not a regular file";
    case RefusedKind::Socket:
      return "a socket, not a regular file";
    case RefusedKind::Other:
      return "not a regular file";
  }
  return std::strerror(error);
}

// O_NONBLOCK keeps the open of a FIFO without a writer from waiting for
// one; once fstat has shown what the file is, transfers block as usual.
int File::Open(const std::string& path, FileAccess access, FileKinds kinds) {
  // Done before any check, so even a refused open gives up the file held until now.
  Close();
  // A zero byte would end the name early and open another file.
  if (path.find('\0') != std::string::npos) return EINVAL;
  const int mode = access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR;
  int fd;
  do {
    fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return OpenFailure(path, errno);
  struct stat st {};
  // Asks the descriptor, not the path, so the file judged is the one opened even if the name has
  // since moved to another.
  int error = ::fstat(fd, &st) == 0 ? KindRefusal(st, kinds) : errno;
  if (error == 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  // The errno was copied to error beforehand, since close may overwrite it.
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

void File::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

IoResult File::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  IoResult result;
  if (fd_ < 0) {
    result.error = EBADF;
    return result;
  }
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (result.bytes < count) {
    const ssize_t n =
        ::pread(fd_, bytes + result.bytes, count - result.bytes, static_cast<off_t>(offset + result.bytes));
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      break;
    }
    if (n == 0) break;
    result.bytes += static_cast<std::size_t>(n);
  }
  return result;
}

IoResult File::WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const {
  IoResult result;
  if (fd_ < 0) {
    result.error = EBADF;
    return result;
  }
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (result.bytes < count) {
    const ssize_t n =
        ::pwrite(fd_, bytes + result.bytes, count - result.bytes, static_cast<off_t>(offset + result.bytes));
    if (n < 0) {
      if (errno == EINTR) continue;
      result.error = errno;
      break;
    }
    if (n == 0) {
      result.error = EIO;
      break;
    }
    result.bytes += static_cast<std::size_t>(n);
  }
  return result;
}

int File::SyncData() const {
  if (fd_ < 0) return EBADF;
  return ::fdatasync(fd_) == 0 ? 0 : errno;
}

int File::Truncate(std::uint64_t size) const {
  if (fd_ < 0) return EBADF;
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

std::int64_t File::Size() const {
  struct stat st {};
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents) {
  File file;
  // Whatever the path names: a stream reads as what its size says.
  if (const int error = file.Open(path, FileAccess::ReadOnly, FileKinds::Any); error != 0) return error;
  const std::int64_t size = file.Size();
  if (size < 0) return errno;
  // Checked before the resize, so an oversized file costs no memory. The negative case must be
  // gone by now, as the cast would make it huge.
  if (static_cast<std::uint64_t>(size) > maxBytes) return EFBIG;
  contents.resize(static_cast<std::size_t>(size));
  const IoResult r = file.ReadAt(0, contents.data(), contents.size());
  if (r.error != 0) return r.error;
  // The file may have shrunk since Size; this drops the unread tail.
  contents.resize(r.bytes);
  return 0;
}

}  // namespace quildo::os
