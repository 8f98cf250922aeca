#include "tools/import/tsv_reader.h"

#include <cstdio>
#include <optional>

#include "os/cp932.h"

namespace quildo::tsv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kSeparator = '\t';
constexpr char kCommentMark = '#';
constexpr std::size_t kMaxFields = 3;

bool IsControlByte(unsigned char b) { return (b < 0x20 && b != kSeparator) || b == 0x7F; }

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

std::optional<TsvProblem> ToCp932(std::string_view raw, TsvField field, SourceEncoding encoding,
                                  std::string& cp932) {
  if (encoding == SourceEncoding::Cp932) {
    if (!os::Utf8FromCp932(raw)) return Problem(TsvFault::InvalidCp932, field);
    cp932.assign(raw);
    return std::nullopt;
  }
  os::Cp932Refusal refusal;
  auto converted = os::Cp932FromUtf8(raw, &refusal);
  if (!converted) {
    // Tell a character without a CP932 form from bytes that are no character.
    if (const auto& c = refusal.Character) return Problem(TsvFault::NotInCp932, field, Hex(c->CodePoint, "U+%04lX"));
    return Problem(TsvFault::InvalidUtf8, field);
  }
  cp932 = std::move(*converted);
  return std::nullopt;
}

std::optional<TsvProblem> ReadField(std::string_view raw, TsvField field, SourceEncoding encoding, Text& text) {
  for (const char c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if (IsControlByte(b)) return Problem(TsvFault::ControlByte, field, Hex(b, "0x%02lX"));
  }
  std::string cp932;
  if (auto problem = ToCp932(raw, field, encoding, cp932)) return problem;
  if (cp932.size() > kMaxFieldBytes) return Problem(TsvFault::FieldTooLong, field, std::to_string(cp932.size()));
  text.Assign(cp932);
  return std::nullopt;
}

std::optional<TsvProblem> ReadLine(std::string_view line, SourceEncoding encoding, BuildEntry& entry) {
  const std::vector<std::string_view> fields = SplitFields(line);
  if (fields.size() < 2) return Problem(TsvFault::MissingTab);
  if (fields.size() > kMaxFields) return Problem(TsvFault::TooManyFields);
  if (fields[0].empty()) return Problem(TsvFault::EmptyHeadword);
  if (auto p = ReadField(fields[0], TsvField::Headword, encoding, entry.Word)) return p;
  if (auto p = ReadField(fields[1], TsvField::Translation, encoding, entry.Translation)) return p;
  if (fields.size() == kMaxFields) {
    if (auto p = ReadField(fields[2], TsvField::Example, encoding, entry.Example)) return p;
  }
  return std::nullopt;
}

const char* FieldName(TsvField field) {
  switch (field) {
    case TsvField::Headword: return "headword";
    case TsvField::Translation: return "translation";
    case TsvField::Example: return "example";
  }
  return "field";
}

}  // namespace

TsvContents ReadTsv(std::string_view source, SourceEncoding encoding) {
  if (encoding == SourceEncoding::Utf8 && source.starts_with(kByteOrderMark)) {
    source.remove_prefix(kByteOrderMark.size());
  }
  TsvContents contents;
  std::size_t lineNumber = 0;
  while (!source.empty()) {
    ++lineNumber;
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == kCommentMark) continue;

    TsvEntry entry;
    entry.Line = lineNumber;
    if (auto problem = ReadLine(line, encoding, entry.Entry)) {
      problem->Line = lineNumber;
      contents.Problems.push_back(std::move(*problem));
    } else {
      contents.Entries.push_back(entry);
    }
  }
  return contents;
}

std::string DescribeProblem(const TsvProblem& problem) {
  const std::string field = FieldName(problem.Field);
  switch (problem.Fault) {
    case TsvFault::MissingTab: return "no tab between headword and translation";
    case TsvFault::TooManyFields: return "more than three tab-separated fields";
    case TsvFault::EmptyHeadword: return "the headword is empty";
    case TsvFault::ControlByte: return "the " + field + " holds the control byte " + problem.Detail;
    case TsvFault::InvalidUtf8: return "the " + field + " is not valid UTF-8";
    case TsvFault::NotInCp932: return "the " + field + " holds " + problem.Detail + ", which CP932 cannot hold";
    case TsvFault::InvalidCp932: return "the " + field + " is not valid CP932";
    case TsvFault::FieldTooLong:
      return "the " + field + " is " + problem.Detail + " bytes in CP932, more than " +
             std::to_string(kMaxFieldBytes);
  }
  return "unreadable line";
}

std::vector<BuildEntry> BuildEntries(const std::vector<TsvEntry>& entries) {
  std::vector<BuildEntry> out;
  out.reserve(entries.size());
  for (const TsvEntry& e : entries) out.push_back(e.Entry);
  return out;
}

}  // namespace quildo::tsv
