#pragma once

// The file operations a dictionary file is read, followed and changed
// through: the real files everywhere, files held in memory where only the
// dictionary's own logic is under test (the edit fuzzer, the model tests),
// or real files watched by a test that fails or stops some of them.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "os/file.h"
#include "os/file_mapping.h"

namespace quildo {

// One open file. Const like os::File: the object is a handle, and what it
// changes is the file.
class StoredFile {
 public:
  virtual ~StoredFile() = default;
  virtual os::IoResult ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const = 0;
  virtual os::IoResult WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const = 0;
  [[nodiscard]] virtual int SyncData() const = 0;
  [[nodiscard]] virtual int Truncate(std::uint64_t size) const = 0;
  // The size in bytes, or -1 with errno set.
  virtual std::int64_t Size() const = 0;
  [[nodiscard]] virtual int Stamp(os::FileStamp& stamp) const = 0;
  [[nodiscard]] virtual int LockWhole(os::LockKind kind, std::chrono::milliseconds wait) const = 0;
  virtual void UnlockWhole() const = 0;
  // Maps the first length bytes into mapping for block reads; false where
  // the file gives no mapping, which leaves the reads to ReadAt.
  virtual bool Map(os::FileMapping& mapping, std::uint64_t length) const = 0;
};

// The operations on names: opening, the journal beside a dictionary, and
// the folder that holds them.
class FileStore {
 public:
  virtual ~FileStore() = default;
  // Opens an existing regular file; 0, errno, or an os::RefusedKind code.
  [[nodiscard]] virtual int Open(const std::string& path, os::FileAccess access, std::unique_ptr<StoredFile>& file) = 0;
  virtual std::string ResolvedPath(const std::string& path) const = 0;
  [[nodiscard]] virtual int StampOfName(const std::string& path, os::FileStamp& stamp) const = 0;
  // Makes the journal at path anew with bytes, flushes it and its folder.
  [[nodiscard]] virtual int WriteJournal(const std::string& path, const std::string& bytes, std::uint32_t mode) = 0;
  // A whole file of at most maxBytes; EFBIG when larger, ENOENT when none.
  [[nodiscard]] virtual int ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes) const = 0;
  // 0 or errno (ENOENT when there was none).
  [[nodiscard]] virtual int RemoveFile(const std::string& path) = 0;
  [[nodiscard]] virtual int SyncFolderOf(const std::string& path) = 0;
  // Gives from the name to unless to exists (EEXIST); 0 or errno.
  [[nodiscard]] virtual int MoveAside(const std::string& from, const std::string& to) = 0;
  // False only when no name begins with prefix, so that a search through
  // numbered names can stop before its first look-up. A file system cannot
  // tell without reading the folder, which costs more than the look-ups.
  virtual bool MayHaveNamesStartingWith(const std::string& /*prefix*/) const { return true; }
};

// The file system itself.
FileStore& RealFiles();
// A real open file seen through StoredFile, for the journal's checks of a
// file opened by the caller; it must outlive the view.
std::unique_ptr<StoredFile> ViewOf(const os::File& file);

}  // namespace quildo
