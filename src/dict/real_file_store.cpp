#include <cerrno>

#include "dict/file_store.h"
#include "os/file_names.h"

namespace quildo {

namespace {

// Owns the open file, or sees one its caller owns.
class RealFile : public StoredFile {
 public:
  RealFile() : file_(owned_) {}
  explicit RealFile(const os::File& file) : file_(file) {}

  os::File& Owned() { return owned_; }

  os::IoResult ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override {
    return file_.ReadAt(offset, buffer, count);
  }
  os::IoResult WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const override {
    return file_.WriteAt(offset, buffer, count);
  }
  int SyncData() const override { return file_.SyncData(); }
  int Truncate(std::uint64_t size) const override { return file_.Truncate(size); }
  std::int64_t Size() const override { return file_.Size(); }
  int Stamp(os::FileStamp& stamp) const override { return file_.Stamp(stamp); }
  int LockWhole(os::LockKind kind, std::chrono::milliseconds wait) const override {
    return file_.LockWhole(kind, wait);
  }
  void UnlockWhole() const override { file_.UnlockWhole(); }
  bool Map(os::FileMapping& mapping, std::uint64_t length) const override {
    return mapping.Map(file_, length, os::MappingAdvice::Random);
  }

 private:
  os::File owned_;
  const os::File& file_;
};

class RealStore : public FileStore {
 public:
  int Open(const std::string& path, os::FileAccess access, std::unique_ptr<StoredFile>& file) override {
    auto opened = std::make_unique<RealFile>();
    if (const int error = opened->Owned().Open(path, access); error != 0) return error;
    file = std::move(opened);
    return 0;
  }
  std::string ResolvedPath(const std::string& path) const override { return os::ResolvedPath(path); }
  int StampOfName(const std::string& path, os::FileStamp& stamp) const override { return os::StampOfName(path, stamp); }
  int WriteJournal(const std::string& path, const std::string& bytes, std::uint32_t mode) override {
    os::File journal;
    if (const int error = journal.Create(path, mode); error != 0) return error;
    const os::IoResult written = journal.WriteAt(0, bytes.data(), bytes.size());
    if (!written.Complete(bytes.size())) return written.error != 0 ? written.error : EIO;
    if (const int error = journal.SyncData(); error != 0) return error;
    journal.Close();
    return os::SyncFolderOf(path);
  }
  int ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes) const override {
    return os::ReadWholeFile(path, maxBytes, bytes);
  }
  int RemoveFile(const std::string& path) override { return os::RemoveFile(path); }
  int SyncFolderOf(const std::string& path) override { return os::SyncFolderOf(path); }
  int MoveAside(const std::string& from, const std::string& to) override { return os::MoveAside(from, to); }
};

}  // namespace

FileStore& RealFiles() {
  static RealStore store;
  return store;
}

std::unique_ptr<StoredFile> ViewOf(const os::File& file) { return std::make_unique<RealFile>(file); }

}  // namespace quildo
