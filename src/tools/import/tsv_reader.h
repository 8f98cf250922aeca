#pragma once

// Reads a readable dictionary source: one entry per line, headword TAB
// translation, optionally TAB example. Inside a field, \\t, \\n, \\r, \\\\ and
// \\xNN stand for a tab, a line end, a backslash and other control bytes. Lines that cannot be taken are
// reported with their line numbers and left out; nothing is guessed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dict/builder.h"
#include "os/cp932.h"

namespace quildo::tsv {

// A UTF-8 source may begin with it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class SourceEncoding : std::uint8_t { Utf8, Cp932 };

// A field that the dictionary edit fields can still show and change whole.
using quildo::kMaxFieldBytes;

enum class TsvFault : std::uint8_t {
  MissingTab,     // no tab after the headword
  TooManyFields,  // more than headword, translation and example
  EmptyHeadword,
  ControlByte,  // a byte below 0x20 other than the tab, or 0x7F
  InvalidUtf8,
  NotInCp932,    // a character that CP932 cannot hold
  InvalidCp932,  // in a CP932 source: bytes that are no CP932 character
  FieldTooLong,  // more than kMaxFieldBytes bytes in CP932
};

enum class TsvField : std::uint8_t { Headword, Translation, Example };

struct TsvProblem {
  std::size_t Line = 0;  // from 1
  TsvFault Fault = TsvFault::MissingTab;
  TsvField Field = TsvField::Headword;
  // What was found: the control byte (0x07), the character (U+1F600), the
  // field's length in bytes; empty where the fault says it all.
  std::string Detail;
};

struct TsvEntry {
  std::size_t Line = 0;
  BuildEntry Entry;  // CP932 bytes
};

struct TsvContents {
  std::vector<TsvEntry> Entries;  // in the order of the source
  std::vector<TsvProblem> Problems;
};

// The fields of one line, as CP932 bytes with the escapes read.
struct TsvFields {
  std::string Word;
  std::string Translation;
  std::string Example;
};

// Reads line after line with one converter for the whole source.
class TsvLineReader {
 public:
  explicit TsvLineReader(SourceEncoding encoding) : encoding_(encoding) {}

  // Whether the line (its line end removed) holds no entry: empty, or a
  // comment.
  static bool IsSkipped(std::string_view line);
  // The line's fields, or what is wrong with it (its Line not set).
  std::optional<TsvProblem> Read(std::string_view line, TsvFields& fields);

 private:
  std::optional<TsvProblem> ToCp932(std::string_view raw, TsvField field, std::string& cp932);
  std::optional<TsvProblem> ReadField(std::string_view raw, TsvField field, std::string& text);

  SourceEncoding encoding_;
  os::Cp932Encoder encoder_;
  os::Cp932Decoder decoder_;
};

// Lines end with LF or CR LF; a last line needs no line end. Empty lines and
// lines that start with '#' are skipped. A UTF-8 source may begin with a
// byte order mark.
TsvContents ReadTsv(std::string_view source, SourceEncoding encoding);

// A short English reason without the line, e.g. "the translation is 255
// bytes in CP932, more than 254".
std::string DescribeProblem(const TsvProblem& problem);
// The kind of problem without its details, for counts of them.
std::string ProblemKind(const TsvProblem& problem);

// The entries alone, in source order, for BuildDictionary.
std::vector<BuildEntry> BuildEntries(const std::vector<TsvEntry>& entries);

}  // namespace quildo::tsv
