#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dict/text.h"

namespace quildo::app {

// Reads the text of a configuration file ("QUILDO.CFG") by these rules,
// over bytes that the caller keeps alive:
//
// - A line ends at a CR byte, together with a LF directly behind it, or at a
//   LF alone (a file written on Linux). So CR LF files read as they always
//   did, and a LF is never part of a line.
// - The file ends at its physical end or at the first Ctrl-Z (0x1A); nothing
//   behind a Ctrl-Z is ever read.
// - After a malformed number the reader is failed: every later integer reads
//   as 0, every later line as empty, and AtEnd() answers true.
//
// LoadConfig, ReloadConfig and the configurator share this reader.
class ConfigReader {
 public:
  // The longest number text that one ReadInteger takes; the bytes of a longer
  // run beyond it are left for the next read.
  static constexpr std::size_t kMaxNumberText = 32;
  // The longest line that one ReadLine returns.
  static constexpr std::size_t kMaxLine = Text::kCapacity;

  explicit ConfigReader(std::string_view bytes);

  // Skips bytes up to 0x20 (across line ends), then reads the number text
  // that follows: at most 32 bytes above 0x20, the byte that ends it left
  // unread. The text is an optional "+" or "-", then decimal digits (magnitude
  // at most 2^31 - 1) or "$" and 1 to 8 hexadecimal digits. Returns its value
  // (hexadecimal values are taken as 32-bit two's complement), or 0 with no
  // error when the file ends first. Any other text, or a decimal overflow,
  // returns 0 and makes the reader failed.
  std::int32_t ReadInteger();

  // Skips the rest of the current line, up to and including its line end (to
  // the end of the file when no line end follows).
  void SkipLine();

  // The bytes of the current line up to its line end, at most 255. The line
  // end, and the rest of a longer line, stay unread: call SkipLine next.
  Text ReadLine();

  // True at the end of the file (physical end or Ctrl-Z), or when failed.
  bool AtEnd() const { return failed_ || position_ >= bytes_.size(); }
  bool Failed() const { return failed_; }

 private:
  std::uint8_t At(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }

  std::string_view bytes_;  // cut at the first Ctrl-Z
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace quildo::app
