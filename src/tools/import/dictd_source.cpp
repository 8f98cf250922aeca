#include "tools/import/dictd_source.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "tools/import/definition_text.h"
#include "tools/import/dict_data.h"
#include "tools/import/source_input.h"

namespace quildo::sources {

namespace {

constexpr std::string_view kIndexSuffix = ".index";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Headwords of entries that describe the database: "00-database-info" and,
// from older tools, "00databaseinfo"; and those that name their own part of
// a combined database, as "00-web1913-info" or "00-gcide-long".
constexpr std::string_view kDatabaseEntry = "00-database-";
constexpr std::string_view kOldDatabaseEntry = "00database";
constexpr std::string_view kPartEntry = "00-";
constexpr std::string_view kPartEntryKinds[] = {"-info", "-long", "-short", "-url", "-utf8", "-alphabet"};
// Eleven base-64 digits already pass 2^64.
constexpr std::size_t kMaxBase64Digits = 10;

// The most significant digit comes first, and a digit's value is its place in kBase64Digits: "Bk"
// is 1 * 64 + 36 = 100. An empty field is an error, not zero. Ten digits make at most 60 bits, so
// the value cannot overflow.
std::optional<std::uint64_t> Base64Number(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxBase64Digits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const std::size_t digit = kBase64Digits.find(c);
    if (digit == std::string_view::npos) return std::nullopt;
    value = value * 64 + digit;
  }
  return value;
}

// Headword is a view into the index text, which must therefore outlive the lines and stay
// unchanged. Line is filled in by the caller and kept because sorting loses the order of the
// index, while messages and positions still need it.
struct IndexLine {
  std::string_view Headword;
  std::uint64_t Offset = 0;
  std::uint64_t Length = 0;
  std::uint64_t Line = 0;
};

// Gives one field more than there are tabs, so an empty line gives one empty field and a tab at
// the end adds an empty one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// headword TAB offset TAB length, and with a fourth field the headword as
// it was before the index's own folding.
std::optional<IndexLine> ReadIndexLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 3 || fields.size() > 4) return std::nullopt;
  const auto offset = Base64Number(fields[1]);
  const auto length = Base64Number(fields[2]);
  if (!offset || !length) return std::nullopt;
  // An empty fourth field falls back on the first, so it cannot produce an entry without its
  // headword.
  return IndexLine{fields.size() == 4 && !fields[3].empty() ? fields[3] : fields[0], *offset, *length, 0};
}

bool IsDatabaseEntry(std::string_view headword) {
  if (headword.starts_with(kDatabaseEntry) || headword.starts_with(kOldDatabaseEntry)) return true;
  if (!headword.starts_with(kPartEntry) || headword.find(' ') != std::string_view::npos) return false;
  for (const std::string_view kind : kPartEntryKinds) {
    if (headword.size() > kPartEntry.size() + kind.size() && headword.ends_with(kind)) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// A definition usually repeats its headword at the start of its first line,
// alone or before its pronunciation and part of speech; the headword adds
// nothing to the translation there.
std::string_view WithoutHeadwordLine(std::string_view definition, std::string_view headword) {
  const std::size_t end = definition.find('\n');
  const std::string_view first = Trimmed(definition.substr(0, end));
  const std::string_view word = Trimmed(headword);
  if (first == word) return end == std::string_view::npos ? std::string_view{} : definition.substr(end + 1);
  if (word.empty() || !first.starts_with(word) || first.size() == word.size()) return definition;
  const char after = first[word.size()];
  if (after != ' ' && after != '\t' && after != ',') return definition;
  std::string_view rest = definition.substr(definition.find(first) + word.size());
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t,"), rest.size()));
  return rest;
}

std::string DefinitionsPath(const std::string& base) {
  // The compressed file wins when both are there. An empty result means that neither exists.
  for (const char* suffix : {".dict.dz", ".dict"}) {
    if (PathExists(base + suffix)) return base + suffix;
  }
  return {};
}

}  // namespace

std::string ReadDictdSource(const std::string& source, ImportedEntries& entries) {
  std::string base = source;
  for (const std::string_view suffix : {kIndexSuffix, std::string_view(".dict.dz"), std::string_view(".dict")}) {
    if (base.ends_with(suffix)) {
      base.resize(base.size() - suffix.size());
      break;
    }
  }
  const std::string indexPath = base + std::string(kIndexSuffix);
  if (!PathExists(indexPath)) return indexPath + ": no such file";
  const std::string dictPath = DefinitionsPath(base);
  if (dictPath.empty()) return base + ".dict.dz or " + base + ".dict: no such file beside the index";
  std::string index;
  if (const int error = ReadToEnd(indexPath, index); error != 0) {
    return indexPath + ": cannot read: " + std::strerror(error);
  }
  DictData data;
  if (std::string problem = data.Open(dictPath); !problem.empty()) return problem;

  const std::uint32_t file = entries.AddFile(indexPath, true);
  std::vector<IndexLine> lines;
  std::vector<IndexLine> information;
  std::uint64_t lineNumber = 0;
  std::string_view rest = index;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    std::optional<IndexLine> entry = ReadIndexLine(line);
    if (!entry) {
      return indexPath + ":" + std::to_string(lineNumber) + ": not an index line (headword, tab, offset, tab, length)";
    }
    entry->Line = lineNumber;
    (IsDatabaseEntry(entry->Headword) ? information : lines).push_back(*entry);
  }
  // In the order of the definitions file, so that each compressed chunk is
  // inflated once; equal headwords keep that order too.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const IndexLine& a, const IndexLine& b) { return a.Offset < b.Offset; });
  DefinitionTaker taker(entries);
  std::string definition;
  for (const IndexLine& entry : information) {
    if (std::string problem = data.Read(entry.Offset, entry.Length, definition); !problem.empty()) {
      return indexPath + ":" + std::to_string(entry.Line) + ": " + problem;
    }
    std::string_view text = WithoutHeadwordLine(definition, entry.Headword);
    // A part's information may begin by naming the database's own entry.
    const std::string_view first = Trimmed(text.substr(0, text.find('\n')));
    if (IsDatabaseEntry(first)) text = WithoutHeadwordLine(text, first);
    entries.Information.push_back({std::string(entry.Headword), FlattenDefinition(text, text.size())});
  }
  for (const IndexLine& entry : lines) {
    if (std::string problem = data.Read(entry.Offset, entry.Length, definition); !problem.empty()) {
      return indexPath + ":" + std::to_string(entry.Line) + ": " + problem;
    }
    taker.Take({file, entry.Line}, entry.Headword, WithoutHeadwordLine(definition, entry.Headword));
  }
  return {};
}

}  // namespace quildo::sources
