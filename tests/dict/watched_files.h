#pragma once

// Real files whose writes and flushes, and whose journal's making and
// removal, go through hooks that a test overrides to watch, fail or stop
// them.

#include <memory>
#include <string>
#include <utility>

#include "dict/file_store.h"

namespace quildo::test {

class WatchedFiles : public FileStore {
 public:
  virtual os::IoResult WriteFile(const StoredFile& file, std::uint64_t offset, const void* bytes, std::size_t count) {
    return file.WriteAt(offset, bytes, count);
  }
  virtual int SyncFile(const StoredFile& file) { return file.SyncData(); }

  int Open(const std::string& path, os::FileAccess access, std::unique_ptr<StoredFile>& file) override {
    std::unique_ptr<StoredFile> real;
    if (const int error = RealFiles().Open(path, access, real); error != 0) return error;
    file = std::make_unique<WatchedFile>(*this, std::move(real));
    return 0;
  }
  std::string ResolvedPath(const std::string& path) const override { return RealFiles().ResolvedPath(path); }
  int StampOfName(const std::string& path, os::FileStamp& stamp) const override {
    return RealFiles().StampOfName(path, stamp);
  }
  int WriteJournal(const std::string& path, const std::string& bytes, std::uint32_t mode) override {
    return RealFiles().WriteJournal(path, bytes, mode);
  }
  int ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes) const override {
    return RealFiles().ReadWhole(path, maxBytes, bytes);
  }
  int RemoveFile(const std::string& path) override { return RealFiles().RemoveFile(path); }
  int SyncFolderOf(const std::string& path) override { return RealFiles().SyncFolderOf(path); }
  int MoveAside(const std::string& from, const std::string& to) override { return RealFiles().MoveAside(from, to); }

 private:
  class WatchedFile : public StoredFile {
   public:
    WatchedFile(WatchedFiles& files, std::unique_ptr<StoredFile> real) : files_(files), real_(std::move(real)) {}
    os::IoResult ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override {
      return real_->ReadAt(offset, buffer, count);
    }
    os::IoResult WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const override {
      return files_.WriteFile(*real_, offset, buffer, count);
    }
    int SyncData() const override { return files_.SyncFile(*real_); }
    int Truncate(std::uint64_t size) const override { return real_->Truncate(size); }
    std::int64_t Size() const override { return real_->Size(); }
    int Stamp(os::FileStamp& stamp) const override { return real_->Stamp(stamp); }
    int LockWhole(os::LockKind kind, std::chrono::milliseconds wait) const override {
      return real_->LockWhole(kind, wait);
    }
    void UnlockWhole() const override { real_->UnlockWhole(); }
    bool Map(os::FileMapping& mapping, std::uint64_t length) const override { return real_->Map(mapping, length); }

   private:
    WatchedFiles& files_;
    std::unique_ptr<StoredFile> real_;
  };
};

}  // namespace quildo::test
