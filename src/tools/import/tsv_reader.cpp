#include "tools/import/tsv_reader.h"

#include <cstdio>
#include <optional>

#include "os/cp932.h"
#include "tools/import/text_escapes.h"

namespace quildo::tsv {

namespace {

constexpr char kSeparator = '\t';
constexpr char kCommentMark = '#';
constexpr std::size_t kMaxFields = 3;

bool IsControlByte(unsigned char b) { return (b < 0x20 && b != kSeparator) || b == 0x7F; }

// format must take an unsigned long, and its result is cut at 15 characters.
std::string Hex(unsigned long value, const char* format) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

TsvProblem Problem(TsvFault fault, TsvField field = TsvField::Headword, std::string detail = {}) {
  TsvProblem p;
  p.Fault = fault;
  p.Field = field;
  p.Detail = std::move(detail);
  return p;
}

// Keeps empty fields, so n tabs give n + 1 fields: "a", two tabs and "b" give "a", "" and "b". The
// fields are views of line.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find(kSeparator, start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

const char* FieldName(TsvField field) {
  switch (field) {
    case TsvField::Headword:
      return "headword";
    case TsvField::Translation:
      return "translation";
    case TsvField::Example:
      return "example";
  }
  return "field";
}

}  // namespace

bool TsvLineReader::IsSkipped(std::string_view line) { return line.empty() || line.front() == kCommentMark; }

std::optional<TsvProblem> TsvLineReader::ToCp932(std::string_view raw, TsvField field, std::string& cp932) {
  if (encoding_ == SourceEncoding::Cp932) {
    // The decoder serves only as a test here; the field keeps its original bytes.
    if (!decoder_.Convert(raw)) return Problem(TsvFault::InvalidCp932, field);
    cp932.assign(raw);
    return std::nullopt;
  }
  os::Cp932Refusal refusal;
  auto converted = encoder_.Convert(raw, &refusal);
  if (!converted) {
    // Tell a character without a CP932 form from bytes that are no character.
    if (const auto& c = refusal.Character) return Problem(TsvFault::NotInCp932, field, Hex(c->CodePoint, "U+%04lX"));
    return Problem(TsvFault::InvalidUtf8, field);
  }
  cp932 = std::move(*converted);
  return std::nullopt;
}

// The order of the steps matters. Control bytes are looked for before the escapes are read, so a
// raw 0x07 is refused while a written \x07 is accepted. The length is measured last, in CP932 and
// with \t counted as one byte, because the limit applies to the stored text.
std::optional<TsvProblem> TsvLineReader::ReadField(std::string_view raw, TsvField field, std::string& text) {
  for (const char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if (IsControlByte(b)) return Problem(TsvFault::ControlByte, field, Hex(b, "0x%02lX"));
  }
  std::string cp932;
  if (auto problem = ToCp932(raw, field, cp932)) return problem;
  text = UnescapeText(cp932);
  if (text.size() > kMaxFieldBytes) return Problem(TsvFault::FieldTooLong, field, std::to_string(text.size()));
  return std::nullopt;
}

// Fields are filled one after another, so after a problem some may hold this line's text and
// others an earlier line's; use them only when nothing is returned. The translation may be empty,
// the headword may not.
std::optional<TsvProblem> TsvLineReader::Read(std::string_view line, TsvFields& fields) {
  const std::vector<std::string_view> parts = SplitFields(line);
  if (parts.size() < 2) return Problem(TsvFault::MissingTab);
  if (parts.size() > kMaxFields) return Problem(TsvFault::TooManyFields);
  if (parts[0].empty()) return Problem(TsvFault::EmptyHeadword);
  if (auto p = ReadField(parts[0], TsvField::Headword, fields.Word)) return p;
  if (auto p = ReadField(parts[1], TsvField::Translation, fields.Translation)) return p;
  // The caller reuses fields from line to line; without this, a line of two fields would keep the
  // example of an earlier one.
  fields.Example.clear();
  if (parts.size() == kMaxFields) {
    if (auto p = ReadField(parts[2], TsvField::Example, fields.Example)) return p;
  }
  return std::nullopt;
}

TsvContents ReadTsv(std::string_view source, SourceEncoding encoding) {
  // Only a UTF-8 source loses these bytes; in a CP932 source they stay part of the first line.
  if (encoding == SourceEncoding::Utf8 && source.starts_with(kByteOrderMark)) {
    source.remove_prefix(kByteOrderMark.size());
  }
  TsvContents contents;
  TsvLineReader reader(encoding);
  TsvFields fields;
  std::size_t lineNumber = 0;
  while (!source.empty()) {
    // Counted before any line is skipped, so that comments and empty lines do not shift the
    // reported numbers.
    ++lineNumber;
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    // Must come before the skip test, or an empty line ending in CR LF would be read as an entry
    // without a tab.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (TsvLineReader::IsSkipped(line)) continue;

    if (auto problem = reader.Read(line, fields)) {
      problem->Line = lineNumber;
      contents.Problems.push_back(std::move(*problem));
      continue;
    }
    TsvEntry entry;
    entry.Line = lineNumber;
    entry.Entry.Word.Assign(fields.Word);
    entry.Entry.Translation.Assign(fields.Translation);
    entry.Entry.Example.Assign(fields.Example);
    contents.Entries.push_back(entry);
  }
  return contents;
}

std::string DescribeProblem(const TsvProblem& problem) {
  const std::string field = FieldName(problem.Field);
  switch (problem.Fault) {
    case TsvFault::MissingTab:
      return "no tab between headword and translation";
    case TsvFault::TooManyFields:
      return "more than three tab-separated fields";
    case TsvFault::EmptyHeadword:
      return "the headword is empty";
    case TsvFault::ControlByte:
      return "the " + field + " holds the control byte " + problem.Detail;
    case TsvFault::InvalidUtf8:
      return "the " + field + " is not valid UTF-8";
    case TsvFault::NotInCp932:
      return "the " + field + " holds " + problem.Detail + ", which CP932 cannot hold";
    case TsvFault::InvalidCp932:
      return "the " + field + " is not valid CP932";
    case TsvFault::FieldTooLong:
      return "the " + field + " is " + problem.Detail + " bytes in CP932, more than " + std::to_string(kMaxFieldBytes);
  }
  return "unreadable line";
}

std::string ProblemKind(const TsvProblem& problem) {
  switch (problem.Fault) {
    case TsvFault::ControlByte:
      return "a control byte in a field";
    case TsvFault::InvalidUtf8:
      return "not valid UTF-8";
    case TsvFault::NotInCp932:
      return "a character that CP932 cannot hold";
    case TsvFault::InvalidCp932:
      return "not valid CP932";
    case TsvFault::FieldTooLong:
      return "a field longer than " + std::to_string(kMaxFieldBytes) + " bytes";
    default:
      return DescribeProblem(problem);
  }
}

// Copies the entries and drops their line numbers; the input stays as it is.
std::vector<BuildEntry> BuildEntries(const std::vector<TsvEntry>& entries) {
  std::vector<BuildEntry> out;
  out.reserve(entries.size());
  for (const TsvEntry& e : entries) out.push_back(e.Entry);
  return out;
}

}  // namespace quildo::tsv
