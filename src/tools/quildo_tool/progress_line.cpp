#include "tools/quildo_tool/progress_line.h"

#include <unistd.h>

namespace quildo::tool {

namespace {

// Back to the start of the line, and the line cleared.
constexpr std::string_view kClearLine = "\r\x1b[K";

}  // namespace

ProgressLine::ProgressLine(std::FILE* err) : err_(err), enabled_(::isatty(::fileno(err)) == 1) {}

void ProgressLine::Show(std::string_view text) {
  if (!enabled_) return;
  std::fwrite(kClearLine.data(), 1, kClearLine.size(), err_);
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fwrite(kClearLine.data(), 1, kClearLine.size(), err_);
  std::fflush(err_);
  shown_ = false;
}

}  // namespace quildo::tool
