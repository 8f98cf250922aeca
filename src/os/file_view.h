#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "os/file.h"

namespace quildo::os {

// A read-only private mapping of a whole file whose bytes are read in
// place, for files this program alone writes and replaces only by rename.
//
// Should the file still be cut under it, the pages it lost read as zeros
// from then on instead of ending the program with a bus error, and Cut()
// says so: what the view holds is then of no use, but reading it stays
// safe. Its owner must check what it reads as it would a file's bytes.
class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Maps the first length bytes of file in place of any earlier view;
  // false, leaving none, when that cannot be done (length 0 included).
  bool Map(const File& file, std::uint64_t length);
  void Unmap();

  std::span<const std::uint8_t> Bytes() const { return {base_, length_}; }
  bool Cut() const;

 private:
  const std::uint8_t* base_ = nullptr;
  std::size_t length_ = 0;
  int slot_ = -1;  // its place among the mappings the bus-error handler knows
};

}  // namespace quildo::os
