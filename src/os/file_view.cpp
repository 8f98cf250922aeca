#include "os/file_view.h"

#include <sys/mman.h>

#include <limits>

#include "os/mapping_guard.h"

namespace quildo::os {

FileView::~FileView() { Unmap(); }

bool FileView::Map(const File& file, std::uint64_t length) {
  Unmap();
  if (file.fd_ < 0 || length == 0 || length > std::numeric_limits<std::size_t>::max()) return false;
  const auto size = static_cast<std::size_t>(length);
  void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd_, 0);
  if (base == MAP_FAILED) return false;
  // Unregistered, a cut page would end the program at the first read.
  const int slot = mapping_guard::RegisterZeroFilled(base, size);
  if (slot < 0) {
    ::munmap(base, size);
    return false;
  }
  base_ = static_cast<const std::uint8_t*>(base);
  length_ = size;
  slot_ = slot;
  return true;
}

void FileView::Unmap() {
  if (base_ == nullptr) return;
  mapping_guard::Unregister(slot_);
  ::munmap(const_cast<std::uint8_t*>(base_), length_);
  base_ = nullptr;
  length_ = 0;
  slot_ = -1;
}

bool FileView::Cut() const { return mapping_guard::Cut(slot_); }

}  // namespace quildo::os
