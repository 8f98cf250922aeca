#include "os/file_mapping.h"

#include <cerrno>
#include <sys/mman.h>

#include <cstring>
#include <limits>
#include <utility>

#include "os/mapping_guard.h"

namespace quildo::os {

FileMapping::~FileMapping() { Unmap(); }

FileMapping::FileMapping(FileMapping&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      slot_(std::exchange(other.slot_, -1)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
  if (this != &other) {
    Unmap();
    base_ = std::exchange(other.base_, nullptr);
    length_ = std::exchange(other.length_, 0);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

bool FileMapping::Map(const File& file, std::uint64_t length, MappingAdvice advice) {
  Unmap();
  if (file.fd_ < 0 || length == 0 || length > std::numeric_limits<std::size_t>::max()) return false;
  const auto size = static_cast<std::size_t>(length);
  void* base = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file.fd_, 0);
  if (base == MAP_FAILED) return false;
  // Only a registered mapping is safe to read from: the bus-error handler
  // must know it.
  const int slot = mapping_guard::Register(base, size);
  if (slot < 0) {
    ::munmap(base, size);
    return false;
  }
  base_ = static_cast<const std::uint8_t*>(base);
  length_ = length;
  slot_ = slot;
  // Advice only: a mapping without it reads the same. A new mapping reads
  // as the kernel does by default already.
  if (advice != MappingAdvice::Normal) (void)Advise(advice);
  return true;
}

void FileMapping::Unmap() {
  if (base_ == nullptr) return;
  mapping_guard::Unregister(slot_);
  ::munmap(const_cast<std::uint8_t*>(base_), static_cast<std::size_t>(length_));
  base_ = nullptr;
  length_ = 0;
  slot_ = -1;
}

int FileMapping::Advise(MappingAdvice advice) const {
  if (base_ == nullptr) return EBADF;
  int how = MADV_NORMAL;
  if (advice == MappingAdvice::Random) how = MADV_RANDOM;
  if (advice == MappingAdvice::Sequential) how = MADV_SEQUENTIAL;
  return ::madvise(const_cast<std::uint8_t*>(base_), static_cast<std::size_t>(length_), how) == 0 ? 0 : errno;
}

bool FileMapping::Cut() const { return mapping_guard::Cut(slot_); }

const std::uint8_t* FileMapping::Bytes(std::uint64_t offset, std::size_t count) const {
  if (base_ == nullptr || offset > length_ || count > length_ - offset) return nullptr;
  return base_ + offset;
}

bool FileMapping::CopyOut(std::uint64_t offset, void* buffer, std::size_t count) const {
  const std::uint8_t* bytes = Bytes(offset, count);
  if (bytes == nullptr || Cut()) return false;
  std::memcpy(buffer, bytes, count);
  // Cut during the copy: some of it may be zeros that the file no longer
  // holds, or holds differently.
  return !Cut();
}

}  // namespace quildo::os
