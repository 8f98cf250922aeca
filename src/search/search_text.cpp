#include "search/search_text.h"

namespace quildo::search {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendLine(std::string& line, const Text& word, const Text& translation) {
  line.append(word.view());
  line.push_back(' ');
  line.append(translation.view());
  line.append(kLineEnd);
}

}  // namespace

std::string BuildListText(ResultList& list, const Text& term, std::size_t capacity) {
  std::string text;
  WriteListText(list, term, text, capacity);
  return text;
}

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
      AppendLine(text, entry.Word, entry.Translation);
    }
    entry.LineEnd = static_cast<std::uint16_t>(text.size());
  }
}

std::size_t TranslationLineSize(const HitNode& hit) {
  return hit.Word.size() + 1 + hit.Translation.size() + kLineEnd.size();
}

std::string BuildTranslationText(const HitList& hits, std::size_t capacity) {
  std::string text;
  for (const HitNode& hit : hits) {
    if (text.size() + TranslationLineSize(hit) > capacity) break;
    AppendLine(text, hit.Word, hit.Translation);
  }
  return text;
}

}  // namespace quildo::search
