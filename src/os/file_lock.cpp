// Advisory locks, stamps and the folder operations that a journal needs.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <thread>

#include "os/file.h"

namespace quildo::os {

namespace {

// Serves both fstat and stat, so the stamp of an open file and that of a name can be compared
// field by field.
FileStamp StampFrom(const struct stat& st) {
  FileStamp stamp;
  stamp.Device = static_cast<std::uint64_t>(st.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.Size = st.st_size;
  stamp.ModifiedSeconds = st.st_mtim.tv_sec;
  stamp.ModifiedNanoseconds = st.st_mtim.tv_nsec;
  stamp.ChangedSeconds = st.st_ctim.tv_sec;
  stamp.ChangedNanoseconds = st.st_ctim.tv_nsec;
  stamp.Links = static_cast<std::uint64_t>(st.st_nlink);
  // Drops the file type bits: 0100644 becomes 0644.
  stamp.Mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  return stamp;
}

struct flock WholeFile(short type) {
  // The zeroed l_pid matters: the F_OFD commands refuse a lock with any other value there.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however far the file grows
  return lock;
}

// The folder part of path, "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/x" the substr below would give an empty name instead of the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

int File::Stamp(FileStamp& stamp) const {
  if (fd_ < 0) return EBADF;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  stamp = StampFrom(st);
  return 0;
}

int File::LockWhole(LockKind kind, std::chrono::milliseconds wait) const {
  if (fd_ < 0) return EBADF;
  // The descriptor's access must fit the kind: an exclusive lock on a file opened ReadOnly fails
  // with EBADF.
  struct flock lock = WholeFile(kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
  // F_OFD_SETLKW cannot be given a time limit, so the lock is tried until
  // the wait is over; edits hold it for milliseconds.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return 0;
    if (errno == EINTR) continue;
    // These two mean that another holder has the lock; any other error would not pass by waiting.
    if (errno != EAGAIN && errno != EACCES) return errno;
    // Tested after the attempt, so a wait of zero still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return ETIMEDOUT;
    std::this_thread::sleep_for(pause);
    // The pauses run 200, 400, 800, 1600 and 3200 microseconds, then stay at 5000. The last may
    // run past the deadline, and one more attempt follows it.
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
  }
}

void File::UnlockWhole() const {
  if (fd_ < 0) return;
  struct flock lock = WholeFile(F_UNLCK);
  while (::fcntl(fd_, F_OFD_SETLK, &lock) != 0 && errno == EINTR) {
  }
}

int File::Create(const std::string& path, std::uint32_t mode) {
  Close();
  if (path.find('\0') != std::string::npos) return EINVAL;
  int fd;
  do {
    // The mask leaves out execute and special bits, so 0755 asks for 0644, less the umask. An
    // existing file keeps the permissions it has. The descriptor is write-only, so ReadAt on it
    // fails.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode & 0666));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  fd_ = fd;
  return 0;
}

int StampOfName(const std::string& path, FileStamp& stamp) {
  if (path.find('\0') != std::string::npos) return EINVAL;
  struct stat st {};
  // Follows symbolic links, as File::Open does, so the result can be compared with the Stamp of a
  // file opened by the same name.
  if (::stat(path.c_str(), &st) != 0) return errno;
  stamp = StampFrom(st);
  return 0;
}

int RemoveFile(const std::string& path) {
  if (path.find('\0') != std::string::npos) return EINVAL;
  // Only the name goes at once; a File still open on it keeps its bytes until closed.
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int SyncFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // The errno is taken before close can change it.
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

}  // namespace quildo::os
