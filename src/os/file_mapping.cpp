#include "os/file_mapping.h"

#include <sys/mman.h>
#include <cerrno>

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
  (void)Advise(advice);  // advice only: a mapping without it reads the same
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
  const int how = advice == MappingAdvice::Random ? MADV_RANDOM : MADV_SEQUENTIAL;
  return ::madvise(const_cast<std::uint8_t*>(base_), static_cast<std::size_t>(length_), how) == 0 ? 0 : errno;
}

bool FileMapping::Cut() const { return mapping_guard::Cut(slot_); }

bool FileMapping::CopyOut(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (base_ == nullptr || offset > length_ || count > length_ - offset || Cut()) return false;
  // A page the file lost faults at each read: a mapping cut once is not
  // read again.
  return mapping_guard::Copy(buffer, base_ + offset, count);
}

}  // namespace quildo::os
