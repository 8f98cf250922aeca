#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace quildo::tool {

// A line on standard error that a long import rewrites as it goes, shown
// only when standard error is a terminal; Clear takes it away again.
class ProgressLine {
 public:
  explicit ProgressLine(std::FILE* err = stderr);
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(std::string_view text);
  void Clear();

 private:
  std::FILE* err_;
  bool enabled_;
  bool shown_ = false;
};

}  // namespace quildo::tool
