#include "tools/import/source_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quildo::sources {

namespace {

constexpr std::size_t kReadChunk = 256 * 1024;

}  // namespace

SourceInput::~SourceInput() {
  if (ownsFd_) ::close(fd_);
}

int SourceInput::Open(const std::string& path) {
  // ownsFd_ stays false here, so the destructor leaves standard input open.
  if (path == "-") {
    fd_ = STDIN_FILENO;
    return 0;
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno;
  ownsFd_ = true;
  return 0;
}

std::size_t SourceInput::Read(char* into, std::size_t room) {
  if (error_ != 0 || fd_ < 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = errno;
      return 0;
    }
    total_ += static_cast<std::size_t>(n);
    return static_cast<std::size_t>(n);
  }
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::uint64_t SourceInput::SizeHint() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

int ReadToEnd(const std::string& path, std::string& contents) {
  SourceInput input;
  if (const int error = input.Open(path); error != 0) return error;
  contents.clear();
  // Grown by doubling, a large file's text would take up to twice its size,
  // and its copy to the exact size once more while shrinking; a file whose
  // size is known gets its room at once and keeps one chunk to spare.
  const std::uint64_t size = input.SizeHint();
  contents.reserve(static_cast<std::size_t>(size) + kReadChunk);
  for (;;) {
    const std::size_t at = contents.size();
    contents.resize(at + kReadChunk);
    const std::size_t n = input.Read(contents.data() + at, kReadChunk);
    contents.resize(at + n);
    if (n == 0) break;
  }
  if (size == 0) contents.shrink_to_fit();
  return input.Error();
}

bool LineInput::Fill() {
  if (ended_) return false;
  // Drops the lines already handed out, which also invalidates the view that the last Next gave.
  buffer_.erase(0, start_);
  start_ = 0;
  const std::size_t at = buffer_.size();
  buffer_.resize(at + kReadChunk);
  const std::size_t n = input_.Read(buffer_.data() + at, kReadChunk);
  buffer_.resize(at + n);
  if (n == 0) ended_ = true;
  return n != 0;
}

bool LineInput::Next(std::string_view& line) {
  tooLong_ = false;
  // Counted from start_, not from the buffer's beginning, so it still holds after Fill has moved
  // the unread text to the front.
  std::size_t searched = 0;
  for (;;) {
    const std::string_view rest = std::string_view(buffer_).substr(start_);
    const std::size_t end = rest.find('\n', searched);
    if (end != std::string_view::npos && end <= kMaxLineBytes) {
      line = rest.substr(0, end);
      start_ += end + 1;
      ++lineNumber_;
      return true;
    }
    if (rest.size() > kMaxLineBytes) {
      // Hand out the start, then drop the rest of the line as it comes.
      tooLong_ = true;
      ++lineNumber_;
      // A copy, because the Fill below erases the text it comes from.
      std::string head(rest.substr(0, kMaxLineBytes));
      for (;;) {
        const std::size_t lf = std::string_view(buffer_).find('\n', start_);
        if (lf != std::string::npos) {
          start_ = lf + 1;
          break;
        }
        // Marks everything as used, so that Fill discards it and an endless line does not pile up
        // in memory.
        start_ = buffer_.size();
        if (!Fill()) break;
      }
      overlong_ = std::move(head);
      line = overlong_;
      return true;
    }
    searched = rest.size();
    if (!Fill()) {
      const std::string_view last = std::string_view(buffer_).substr(start_);
      // Input that ends with a line end gives no extra empty line.
      if (last.empty()) return false;
      line = last;  // a last line without its line end
      start_ = buffer_.size();
      ++lineNumber_;
      return true;
    }
  }
}

}  // namespace quildo::sources
