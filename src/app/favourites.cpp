#include "app/favourites.h"

#include <algorithm>
#include <optional>

#include "app/remembered_file.h"
#include "dict/text.h"
#include "os/cp932.h"
#include "tools/import/text_escapes.h"
#include "tools/import/tsv_reader.h"

namespace quildo::app {

namespace {

std::string CutToField(std::string_view cp932) {
  return std::string(cp932.substr(0, tsv::Cp932CutPoint(cp932, kMaxFieldBytes)));
}

}  // namespace

bool Favourites::Toggle(std::string_view word, std::string_view translation) {
  const std::string key = CutToField(word);
  const auto marked = std::find_if(entries_.begin(), entries_.end(), [&](const Favourite& f) { return f.Word == key; });
  if (marked != entries_.end()) {
    entries_.erase(marked);
    return false;
  }
  entries_.push_back({key, CutToField(translation)});
  return true;
}

bool Favourites::Holds(std::string_view word) const {
  const std::string key = CutToField(word);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Favourite& f) { return f.Word == key; });
}

FavouritesRead ParseFavourites(std::string_view utf8, std::string_view name) {
  FavouritesRead read;
  if (utf8.starts_with(tsv::kByteOrderMark)) utf8.remove_prefix(tsv::kByteOrderMark.size());
  tsv::TsvLineReader reader(tsv::SourceEncoding::Utf8);
  std::size_t lineNumber = 0;
  for (const std::string_view line : LinesOf(utf8)) {
    ++lineNumber;
    if (tsv::TsvLineReader::IsSkipped(line)) continue;
    tsv::TsvFields fields;
    if (std::optional<tsv::TsvProblem> problem = reader.Read(line, fields)) {
      read.Problems.push_back(LineProblem(name, lineNumber, tsv::DescribeProblem(*problem) + ", left out", line));
      continue;
    }
    const bool repeated = std::any_of(read.Entries.begin(), read.Entries.end(),
                                      [&](const Favourite& f) { return f.Word == fields.Word; });
    if (repeated) {
      read.Problems.push_back(LineProblem(name, lineNumber, "the headword is marked above, left out", line));
      continue;
    }
    read.Entries.push_back({std::move(fields.Word), std::move(fields.Translation)});
  }
  return read;
}

std::string FormatFavourites(const std::vector<Favourite>& entries) {
  std::string text;
  for (const Favourite& entry : entries) {
    const std::optional<std::string> word = os::Utf8FromCp932(tsv::EscapeText(entry.Word));
    const std::optional<std::string> translation = os::Utf8FromCp932(tsv::EscapeText(entry.Translation));
    if (word && translation) text += *word + "\t" + *translation + "\n";
  }
  return text;
}

}  // namespace quildo::app
