#pragma once

// The words the user settled on, newest first, kept across starts in the
// state folder (one UTF-8 word a line), with a place in them that Back and
// Forward move as a browser's history does.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quildo::app {

inline constexpr std::string_view kHistoryFileName = "history";
inline constexpr std::size_t kHistoryLimit = 500;

class SearchHistory {
 public:
  SearchHistory() = default;
  explicit SearchHistory(std::vector<std::string> newestFirst);

  // The word (CP932) goes to the front, once; the oldest beyond the limit
  // go. The word Back or Forward last gave is not moved, so that going
  // back and looking at it keeps the order.
  void Record(std::string_view cp932);
  // The older and the newer word than the one last given; none at the end.
  // From the present (no word given yet, or one recorded since) Back gives
  // the newest.
  std::optional<std::string> Back();
  std::optional<std::string> Forward();

  const std::vector<std::string>& Words() const { return words_; }

 private:
  std::vector<std::string> words_;
  // The word Back or Forward gave last; none in the present.
  std::optional<std::size_t> at_;
};

struct HistoryRead {
  std::vector<std::string> Words;  // CP932, newest first
  std::vector<std::string> Problems;
};

// Words that CP932 cannot hold, that hold control bytes or are longer than
// a search can be are named and left out, and so are repeats and those
// past the limit.
HistoryRead ParseHistory(std::string_view utf8, std::string_view name);
std::string FormatHistory(const std::vector<std::string>& cp932Words);

}  // namespace quildo::app
