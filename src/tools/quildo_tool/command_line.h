#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "tools/import/tsv_reader.h"

namespace quildo::tool {

enum class Command { Lookup, Search, Show, Dump, Check, Add, Delete, Modify, Create, Import };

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
  bool raw = false;          // arguments and output as the exact bytes
  int count = kDefaultCount; // lookup: entries to list
  // lookup: the file of terms to look up one after the other, "-" for
  // standard input; the operands are then the dictionaries alone.
  std::optional<std::string> termsSource;
  LayoutChoice layout;       // create, import
  tsv::SourceEncoding sourceEncoding = tsv::SourceEncoding::Utf8;  // import
  std::vector<std::string> operands;
};

enum class ParseOutcome { Run, Help, BadUsage };

struct ParsedCommandLine {
  ParseOutcome outcome = ParseOutcome::BadUsage;
  Invocation invocation;
  std::string problem;  // with BadUsage: what is wrong, in English
};

// arguments: the command line without the program's name. Options come
// before the command's operands, and for create and import also after
// them; "--" ends them. Where the operands end with a list of dictionaries,
// an option among them is refused rather than opened as a file.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace quildo::tool
