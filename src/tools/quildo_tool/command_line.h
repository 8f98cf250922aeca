#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "search/headword_match.h"
#include "tools/import/pronunciation.h"
#include "tools/import/tsv_reader.h"
#include "tools/quildo_tool/source_kind.h"

namespace quildo::tool {

enum class Command {
  Lookup,
  Search,
  Show,
  Dump,
  Check,
  Repair,
  Add,
  Delete,
  Modify,
  Create,
  Import,
  Export,
  Journal,
  Serve,
};

// lookup lists as many entries as the window does by default.
inline constexpr int kDefaultCount = app::kDefaultDispItems;
inline constexpr int kMaxCount = app::kMaxDispItems;
// lookup, search and show read the dictionaries the window would open.
inline constexpr std::size_t kMaxDictionaries = app::kLexSlots;

// How create and import lay out the new file; an unset field takes the
// command's default.
struct LayoutChoice {
  std::optional<std::uint16_t> version;
  std::optional<std::uint16_t> blockSize;
  std::optional<std::uint16_t> indexSize;
};

// serve: where it listens and whom it takes; an unset field takes the
// server's default.
struct ServeChoice {
  std::optional<std::string> address;
  std::optional<std::uint16_t> port;
  std::optional<std::size_t> maxConnections;
  std::optional<unsigned> idleTimeoutSeconds;
  std::optional<std::string> authPath;  // "user secret" lines
};

// serve offers this many dictionary files at most.
inline constexpr std::size_t kMaxServedFiles = 256;

struct Invocation {
  Command command = Command::Lookup;
  bool raw = false;           // arguments and output as the exact bytes
  bool json = false;          // lookup, search, show: the output as one JSON document
  bool discard = false;       // journal: set the stale journals aside for good
  bool exact = false;         // lookup, show: only entries whose headword is the word
  bool all = false;           // search: every hit, not only those the window's text holds
  bool wholeWord = false;     // search: only hits that stand as whole words
  bool suggest = false;       // lookup: only the headwords near the word
  int count = kDefaultCount;  // lookup: entries to list
  bool countGiven = false;    // -n was given
  // lookup: the file of terms to look up one after the other, "-" for
  // standard input; the operands are then the dictionaries alone.
  std::optional<std::string> termsSource;
  // lookup: every headword that the word, a pattern of this kind, takes.
  std::optional<search::MatchKind> match;
  std::optional<std::size_t> limit;  // lookup --match: matches listed at most
  bool fold = false;                 // lookup, show: fold case, width and kana kind (the default)
  // lookup, show: in byte order, as before the look-up folded case, width
  // and kana kind; lookup --match: compare the bytes as they are.
  bool noFold = false;
  LayoutChoice layout;                                             // create, import
  tsv::SourceEncoding sourceEncoding = tsv::SourceEncoding::Utf8;  // import
  std::optional<SourceKind> sourceKind;                            // import: else told by the source's name
  std::optional<std::string> reportPath;                           // import: where every note goes
  sources::PronunciationForm pronunciations = sources::PronunciationForm::Ascii;  // import
  ServeChoice serve;
  std::vector<std::string> operands;
};

enum class ParseOutcome { Run, Help, Version, BadUsage };

struct ParsedCommandLine {
  ParseOutcome outcome = ParseOutcome::BadUsage;
  Invocation invocation;
  std::string problem;  // with BadUsage: what is wrong, in English
};

// arguments: the command line without the program's name. Every command
// reads them one way: a word that begins with "-" (other than "-" alone) is
// an option until "--", which ends the options; every word after "--" is an
// operand.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace quildo::tool
