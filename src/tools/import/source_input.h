#pragma once

// Reads a source to its end, whatever size the file system gives it: pipes,
// process substitution and standard input are read like files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quildo::sources {

class SourceInput {
 public:
  SourceInput() = default;
  ~SourceInput();
  SourceInput(const SourceInput&) = delete;
  SourceInput& operator=(const SourceInput&) = delete;

  // 0 or the errno of the open; path "-" is standard input.
  int Open(const std::string& path);
  // Up to `room` bytes into `into`; the count, 0 at the end. Sets Error
  // (and returns 0) when a read fails.
  std::size_t Read(char* into, std::size_t room);
  int Error() const { return error_; }
  std::size_t BytesRead() const { return total_; }
  // The size of a regular file, for room to be made at once; 0 for a pipe
  // or terminal, whose size only its end tells.
  std::uint64_t SizeHint() const;

 private:
  int fd_ = -1;
  bool ownsFd_ = false;
  int error_ = 0;
  std::size_t total_ = 0;
};

// Whether something of that name is there.
bool PathExists(const std::string& path);

// The whole source, of any size that memory holds; 0 or an errno.
int ReadToEnd(const std::string& path, std::string& contents);

// Hands out the lines of a source one by one without holding all of it.
class LineInput {
 public:
  explicit LineInput(SourceInput& input) : input_(input) {}

  // The next line without its LF (a CR before it stays); false at the end
  // or on an error of the input. A line longer than kMaxLineBytes comes
  // out cut there, with TooLong() true.
  bool Next(std::string_view& line);
  bool TooLong() const { return tooLong_; }
  std::size_t LineNumber() const { return lineNumber_; }

  static constexpr std::size_t kMaxLineBytes = 1 << 20;

 private:
  bool Fill();

  SourceInput& input_;
  std::string buffer_;
  std::string overlong_;  // the start of a line too long to keep whole
  std::size_t start_ = 0;
  bool ended_ = false;
  bool tooLong_ = false;
  std::size_t lineNumber_ = 0;
};

}  // namespace quildo::sources
