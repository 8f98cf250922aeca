#include "search/search_text.h"

namespace quildo::search {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendLine(std::string& line, std::string_view word, std::string_view translation) {
  line.append(word);
  line.push_back(' ');
  line.append(translation);
  line.append(kLineEnd);
}

}  // namespace

std::string BuildListText(ResultList& list, const Text& term, std::size_t capacity) {
  std::string text;
  WriteListText(list, term, text, capacity);
  return text;
}

// With term "cat", entries "cat"/"x" and "cats"/"yy" take 8 and 10 bytes, giving LineEnd 8 and 18;
// at capacity 15 the second is dropped and its LineEnd is 8 too.
void WriteListText(ResultList& list, const Text& term, std::string& text, std::size_t capacity) {
  text.clear();
  bool full = false;
  for (std::uint8_t i = 1; i <= list.Count; ++i) {
    ResultEntry& entry = list.Entries[i];
    // Mark, headword, blank, translation, CR LF.
    const std::size_t line = 1 + entry.Word.size() + 1 + entry.Translation.size() + kLineEnd.size();
    // Once a line does not fit, no later one is put behind the gap.
    full = full || text.size() + line > capacity;
    if (!full) {
      text.push_back(entry.Word == term ? '*' : ' ');
      AppendLine(text, entry.Word.view(), entry.Translation.view());
    }
    entry.LineEnd = static_cast<std::uint16_t>(text.size());
  }
}

void AppendTranslationLine(std::string& text, std::string_view word, std::string_view translation) {
  AppendLine(text, word, translation);
}

std::size_t TranslationLineSize(std::string_view word, std::string_view translation) {
  return word.size() + 1 + translation.size() + kLineEnd.size();
}

bool TranslationTextWriter::Take(std::string_view word, std::string_view translation) {
  full_ = full_ || lines_ == kTranslationTextLines || text_.size() + TranslationLineSize(word, translation) > capacity_;
  if (full_) return false;
  AppendLine(text_, word, translation);
  sources_.push_back({slot_, static_cast<std::uint16_t>(word.size())});
  ++lines_;
  return true;
}

}  // namespace quildo::search
