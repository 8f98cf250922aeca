#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quildo::os {

enum class FileAccess { ReadOnly, ReadWrite };

// Which kinds of file an open accepts. A dictionary must be a regular file:
// a FIFO would block the reader until a writer came, and a device or socket
// has no bytes at fixed offsets.
enum class FileKinds { RegularOnly, Any };

// What Open returns for a file it refused for its kind, beside the errno
// values (a directory gives EISDIR). Negative, so never an errno.
enum class RefusedKind : int {
  Fifo = -1,
  CharacterDevice = -2,
  BlockDevice = -3,
  Socket = -4,
  Other = -5,
};

// E.g. "No such file or directory", or "a FIFO (named pipe), not a regular
// file" for one of the codes above.
std::string DescribeOpenError(int error);
// Whether error is one of the RefusedKind codes.
inline bool IsRefusedKind(int error) { return error < 0; }

// Advisory locks on a whole file, shared among readers or held by one.
enum class LockKind { Shared, Exclusive };

// What fstat or stat says of a file, enough to see that it was changed or
// replaced: the same name now naming another file gives another inode.
struct FileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  std::int64_t ChangedSeconds = 0;
  std::int64_t ChangedNanoseconds = 0;
  std::uint64_t Links = 0;
  std::uint32_t Mode = 0;  // the permission bits

  bool SameFile(const FileStamp& other) const { return Device == other.Device && Inode == other.Inode; }
  bool SameState(const FileStamp& other) const {
    return SameFile(other) && Size == other.Size && ModifiedSeconds == other.ModifiedSeconds &&
           ModifiedNanoseconds == other.ModifiedNanoseconds && ChangedSeconds == other.ChangedSeconds &&
           ChangedNanoseconds == other.ChangedNanoseconds;
  }
};

// Outcome of a positioned transfer: how many bytes moved, and the errno of
// the failure that stopped it early (0 when it stopped at the end of file or
// moved everything).
struct IoResult {
  std::size_t bytes = 0;
  int error = 0;
  bool Complete(std::size_t wanted) const { return error == 0 && bytes == wanted; }
};

class FileMapping;
class FileView;

// An existing file opened for positioned reads and writes. It is never
// created, and no lock keeps other openers out. Every transfer names its
// offset, so threads sharing a File never race on a file position.
class File {
 public:
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;

  // Returns 0, the errno of the failed open, or a RefusedKind code. The
  // open never blocks, whatever the path names.
  [[nodiscard]] int Open(const std::string& path, FileAccess access, FileKinds kinds = FileKinds::RegularOnly);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Reads until count bytes arrived, the file ended, or a read failed.
  IoResult ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const;
  // Writes all count bytes unless a write fails.
  IoResult WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const;
  // Flushes written data to the device; 0 or errno.
  [[nodiscard]] int SyncData() const;
  // 0 or errno.
  [[nodiscard]] int Truncate(std::uint64_t size) const;
  // The file's size in bytes, or -1 with errno set.
  std::int64_t Size() const;
  // 0 or errno.
  [[nodiscard]] int Stamp(FileStamp& stamp) const;

  // Locks the whole file for this open file (not for the process, so that
  // two opens of one file in a process keep each other out too), waiting
  // at most wait. 0, ETIMEDOUT when another holder kept it, or errno.
  [[nodiscard]] int LockWhole(LockKind kind, std::chrono::milliseconds wait) const;
  void UnlockWhole() const;

  // Makes path anew (emptied when it exists) for writing, with mode's
  // permission bits; 0 or errno. A symbolic link at path is refused.
  [[nodiscard]] int Create(const std::string& path, std::uint32_t mode);

 private:
  friend class FileMapping;
  friend class FileView;
  class FileView;
  int fd_ = -1;
};

// stat of a name; 0 or errno.
[[nodiscard]] int StampOfName(const std::string& path, FileStamp& stamp);
// Removes a file; 0 or errno (ENOENT when there was none).
[[nodiscard]] int RemoveFile(const std::string& path);
// Flushes the folder that holds path, so that files made or removed there
// stay made or removed after a power cut; 0 or errno.
[[nodiscard]] int SyncFolderOf(const std::string& path);

// Reads a whole existing file of at most maxBytes bytes. Returns 0 and
// fills contents, or an errno (EFBIG when the file is larger).
[[nodiscard]] int ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& contents);

}  // namespace quildo::os
