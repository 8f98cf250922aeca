#include "dict/memory_file_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quildo {

namespace {

constexpr std::uint64_t kDevice = 1;
constexpr std::int64_t kNsPerSecond = 1000000000;

class MemoryFile : public StoredFile {
 public:
  MemoryFile(MemoryFiles& store, std::shared_ptr<MemoryFiles::Node> node, os::FileAccess access)
      : store_(store), node_(std::move(node)), writable_(access == os::FileAccess::ReadWrite) {}

  os::IoResult ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const override {
    const std::vector<std::uint8_t>& bytes = node_->Bytes;
    if (offset >= bytes.size() || count == 0) return {};
    const std::size_t got = std::min<std::uint64_t>(count, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, got);
    return os::IoResult{got, 0};
  }
  os::IoResult WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const override {
    if (!writable_) return os::IoResult{0, EBADF};
    if (count == 0) return {};  // as a write of nothing, which leaves the file as it is
    std::vector<std::uint8_t>& bytes = node_->Bytes;
    if (offset + count > bytes.size()) bytes.resize(offset + count, 0);
    std::memcpy(bytes.data() + offset, buffer, count);
    store_.Touch(*node_);
    return os::IoResult{count, 0};
  }
  int SyncData() const override {
    store_.CountFlush();
    return 0;
  }
  int Truncate(std::uint64_t size) const override {
    if (!writable_) return EBADF;
    node_->Bytes.resize(size, 0);
    store_.Touch(*node_);
    return 0;
  }
  std::int64_t Size() const override { return static_cast<std::int64_t>(node_->Bytes.size()); }
  int Stamp(os::FileStamp& stamp) const override {
    stamp = node_->Stamp;
    return 0;
  }
  int LockWhole(os::LockKind /*kind*/, std::chrono::milliseconds /*wait*/) const override { return 0; }
  void UnlockWhole() const override {}
  bool Map(os::FileMapping& /*mapping*/, std::uint64_t /*length*/) const override { return false; }

 private:
  MemoryFiles& store_;
  std::shared_ptr<MemoryFiles::Node> node_;
  bool writable_;
};

}  // namespace

std::shared_ptr<MemoryFiles::Node> MemoryFiles::Made(const std::string& path) {
  std::shared_ptr<Node>& node = files_[path];
  if (!node) {
    node = std::make_shared<Node>();
    node->Stamp.Device = kDevice;
    node->Stamp.Inode = nextInode_++;
    node->Stamp.Links = 1;
    node->Stamp.Mode = 0600;
  }
  return node;
}

void MemoryFiles::Touch(Node& node) {
  ++clockNs_;
  node.Stamp.Size = static_cast<std::int64_t>(node.Bytes.size());
  node.Stamp.ModifiedSeconds = node.Stamp.ChangedSeconds = clockNs_ / kNsPerSecond;
  node.Stamp.ModifiedNanoseconds = node.Stamp.ChangedNanoseconds = clockNs_ % kNsPerSecond;
}

void MemoryFiles::Put(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::shared_ptr<Node> node = Made(path);
  node->Bytes = bytes;
  Touch(*node);
}

void MemoryFiles::Put(const std::string& path, const std::string& bytes) {
  const std::shared_ptr<Node> node = Made(path);
  // As one copy: a copy that converts char by char runs a compare per byte
  // under the fuzzers' instrumentation.
  const auto* first = reinterpret_cast<const std::uint8_t*>(bytes.data());
  node->Bytes.assign(first, first + bytes.size());
  Touch(*node);
}

std::string MemoryFiles::Bytes(const std::string& path) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return {};
  const std::vector<std::uint8_t>& held = found->second->Bytes;
  return std::string(reinterpret_cast<const char*>(held.data()), held.size());
}

bool MemoryFiles::Holds(const std::string& path, const std::string& bytes) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return bytes.empty();
  const std::vector<std::uint8_t>& held = found->second->Bytes;
  return held.size() == bytes.size() && (held.empty() || std::memcmp(held.data(), bytes.data(), held.size()) == 0);
}

bool MemoryFiles::MayHaveNamesStartingWith(const std::string& prefix) const {
  const auto first = files_.lower_bound(prefix);
  return first != files_.end() && first->first.starts_with(prefix);
}

int MemoryFiles::Open(const std::string& path, os::FileAccess access, std::unique_ptr<StoredFile>& file) {
  const auto found = files_.find(path);
  if (found == files_.end()) return ENOENT;
  file = std::make_unique<MemoryFile>(*this, found->second, access);
  return 0;
}

int MemoryFiles::StampOfName(const std::string& path, os::FileStamp& stamp) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return ENOENT;
  stamp = found->second->Stamp;
  return 0;
}

int MemoryFiles::WriteJournal(const std::string& path, const std::string& bytes, std::uint32_t mode) {
  Put(path, bytes);
  files_[path]->Stamp.Mode = mode;
  flushes_ += 2;  // the journal and its folder
  return 0;
}

int MemoryFiles::ReadWhole(const std::string& path, std::size_t maxBytes, std::string& bytes) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return ENOENT;
  if (found->second->Bytes.size() > maxBytes) return EFBIG;
  bytes = Bytes(path);
  return 0;
}

int MemoryFiles::RemoveFile(const std::string& path) {
  const auto found = files_.find(path);
  if (found == files_.end()) return ENOENT;
  found->second->Stamp.Links = 0;  // an open of it now holds a file without a name
  files_.erase(found);
  return 0;
}

int MemoryFiles::SyncFolderOf(const std::string& /*path*/) {
  ++flushes_;
  return 0;
}

int MemoryFiles::MoveAside(const std::string& from, const std::string& to) {
  const auto found = files_.find(from);
  if (found == files_.end()) return ENOENT;
  if (files_.count(to) != 0) return EEXIST;
  files_[to] = found->second;
  files_.erase(from);
  ++flushes_;
  return 0;
}

}  // namespace quildo
