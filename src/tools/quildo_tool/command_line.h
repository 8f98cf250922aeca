#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "tools/import/tsv_reader.h"
#include "tools/quildo_tool/source_kind.h"

namespace quildo::tool {

enum class Command { Lookup, Search, Show, Dump, Check, Repair, Add, Delete, Modify, Create, Import, Export, Journal };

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

struct Invocation {
  Command command = Command::Lookup;
  bool raw = false;           // arguments and output as the exact bytes
  bool json = false;          // lookup, search, show: the output as one JSON document
  bool discard = false;       // journal: set the stale journals aside for good
  bool exact = false;         // lookup, show: only entries whose headword is the word
  // lookup, show: in byte order, as before the look-up folded case, width
  // and kana kind (--no-fold); --fold asks for the default.
  bool noFold = false;
  bool fold = false;
  int count = kDefaultCount;  // lookup: entries to list
  // lookup: the file of terms to look up one after the other, "-" for
  // standard input; the operands are then the dictionaries alone.
  std::optional<std::string> termsSource;
  LayoutChoice layout;                                             // create, import
  tsv::SourceEncoding sourceEncoding = tsv::SourceEncoding::Utf8;  // import
  std::optional<SourceKind> sourceKind;                            // import: else told by the source's name
  std::optional<std::string> reportPath;                           // import: where every note goes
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
