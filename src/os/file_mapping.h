#pragma once

#include <cstddef>
#include <cstdint>

#include "os/file.h"

namespace quildo::os {

// How the pages of a mapping will be read, so that the kernel reads ahead
// (or not) to match.
enum class MappingAdvice { Random, Sequential };

// A read-only shared mapping of the first bytes of an open file. Writes
// made to the file through any descriptor show through it.
//
// Its bytes are read only by copying them out (CopyOut), never in place:
// another program may shorten the file under the mapping, and a copy that
// meets a page with no bytes behind it does not crash but fails, and the
// mapping counts as cut (Cut()), so that its owner reads the file instead
// and maps it again. Without a mapping (the map failed, or too many are
// open) the owner reads the file as before.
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
  // Whether a copy found the file shorter than the mapping.
  bool Cut() const;

  // Copies the count bytes at offset to buffer. False when they do not lie
  // inside the mapping, or the mapping is cut (before the copy or during
  // it): then the file must be read instead, and buffer holds nothing of
  // use.
  bool CopyOut(std::uint64_t offset, void* buffer, std::size_t count) const;

 private:
  const std::uint8_t* base_ = nullptr;
  std::uint64_t length_ = 0;
  int slot_ = -1;  // its place among the mappings the bus-error handler knows
};

}  // namespace quildo::os
