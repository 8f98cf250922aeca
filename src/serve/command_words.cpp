#include "serve/command_words.h"

namespace quildo::serve {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

// Clients quote words with blanks in them ("new york") and some quote every
// word; outside a string a backslash takes the next character as it
// stands. A word may join several parts: new" "york is one word.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    std::string word;
    while (i < line.size() && !IsSpace(line[i])) {
      const char c = line[i];
      if (c == '"' || c == '\'') {
        ++i;
        while (i < line.size() && line[i] != c) {
          // The protocol's quoted pair takes any character, but the common
          // clients send a backslash of a regular expression as it stands:
          // only a quote or a backslash after one is taken as escaped.
          if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == c || line[i + 1] == '\\')) ++i;
          if (IsControl(line[i]) && line[i] != '\t') return std::nullopt;
          word += line[i++];
        }
        if (i == line.size()) return std::nullopt;  // the string is not closed
        ++i;
        continue;
      }
      if (c == '\\') {
        if (i + 1 == line.size()) return std::nullopt;
        word += line[i + 1];
        i += 2;
        continue;
      }
      if (IsControl(c)) return std::nullopt;
      word += c;
      ++i;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace quildo::serve
