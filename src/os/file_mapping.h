#pragma once

#include <cstddef>
#include <cstdint>

#include "os/file.h"

namespace quildo::os {

// How the pages of a mapping will be read, so that the kernel reads ahead
// (or not) to match; Normal leaves it to the kernel.
enum class MappingAdvice { Normal, Random, Sequential };

// A read-only shared mapping of the first bytes of an open file. Writes
// made to the file through any descriptor show through it.
//
// Another program may shorten the file under the mapping. A read of a page
// that no longer has bytes behind it does not crash: that page then reads
// as zeros and the mapping counts as cut (Cut()), so that its owner reads
// the file instead and maps it again. Without a mapping (the map failed,
// or too many are open) the owner reads the file as before.
class FileMapping {
 public:
  FileMapping() = default;
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;

  // Maps the first length bytes of file in place of any earlier mapping;
  // false, leaving none, when that cannot be done (length 0 included).
  // Nothing is read in advance.
  bool Map(const File& file, std::uint64_t length, MappingAdvice advice);
  void Unmap();
  // 0 or errno.
  [[nodiscard]] int Advise(MappingAdvice advice) const;

  bool Mapped() const { return base_ != nullptr; }
  std::uint64_t Length() const { return length_; }
  // Whether the file was found shorter than the mapping: some page of it
  // now reads as zeros.
  bool Cut() const;

  // The count bytes at offset, when they lie inside the mapping; else
  // nullptr. What they read may change as the file is written, and reads
  // as zeros where the file was cut.
  const std::uint8_t* Bytes(std::uint64_t offset, std::size_t count) const;
  // Copies the count bytes at offset to buffer. False when they do not lie
  // inside the mapping, or the mapping is cut (before the copy or during
  // it): then the file must be read instead.
  bool CopyOut(std::uint64_t offset, void* buffer, std::size_t count) const;

 private:
  const std::uint8_t* base_ = nullptr;
  std::uint64_t length_ = 0;
  int slot_ = -1;  // its place among the mappings the bus-error handler knows
};

}  // namespace quildo::os
