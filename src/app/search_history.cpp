#include "app/search_history.h"

#include <algorithm>

#include "app/remembered_file.h"
#include "dict/text.h"
#include "os/cp932.h"

namespace quildo::app {

namespace {

bool HasControlByte(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Why line is no word of the history; empty when it is one.
std::string_view FaultOf(std::string_view line, const std::optional<std::string>& cp932) {
  if (HasControlByte(line)) return "control character, left out";
  if (!cp932) return "not UTF-8 that CP932 can hold, left out";
  if (cp932->size() > Text::kCapacity) return "longer than a search, left out";
  return {};
}

}  // namespace

SearchHistory::SearchHistory(std::vector<std::string> newestFirst) : words_(std::move(newestFirst)) {
  if (words_.size() > kHistoryLimit) words_.resize(kHistoryLimit);
}

void SearchHistory::Record(std::string_view cp932) {
  if (cp932.empty()) return;
  if (at_ && words_[*at_] == cp932) return;
  std::erase(words_, cp932);
  words_.insert(words_.begin(), std::string(cp932));
  if (words_.size() > kHistoryLimit) words_.resize(kHistoryLimit);
  at_ = 0;
}

std::optional<std::string> SearchHistory::Back() {
  const std::size_t next = at_ ? *at_ + 1 : 0;
  if (next >= words_.size()) return std::nullopt;
  at_ = next;
  return words_[next];
}

std::optional<std::string> SearchHistory::Forward() {
  if (!at_ || *at_ == 0) return std::nullopt;
  at_ = *at_ - 1;
  return words_[*at_];
}

HistoryRead ParseHistory(std::string_view utf8, std::string_view name) {
  HistoryRead read;
  std::size_t lineNumber = 0;
  for (const std::string_view line : LinesOf(utf8)) {
    ++lineNumber;
    if (line.empty()) continue;
    const std::optional<std::string> cp932 = os::Cp932FromUtf8(line);
    if (const std::string_view fault = FaultOf(line, cp932); !fault.empty()) {
      read.Problems.push_back(LineProblem(name, lineNumber, fault, line));
      continue;
    }
    if (read.Words.size() == kHistoryLimit) break;
    if (std::find(read.Words.begin(), read.Words.end(), *cp932) == read.Words.end()) read.Words.push_back(*cp932);
  }
  return read;
}

std::string FormatHistory(const std::vector<std::string>& cp932Words) {
  std::string text;
  for (const std::string& word : cp932Words) {
    // A word the window holds came through a CP932 field; one that still
    // does not convert is not worth losing the others for.
    if (const std::optional<std::string> utf8 = os::Utf8FromCp932(word)) text += *utf8 + "\n";
  }
  return text;
}

}  // namespace quildo::app
