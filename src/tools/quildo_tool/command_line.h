#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/import/tsv_reader.h"

namespace quildo::tool {

enum class Command { Lookup, Search, Show, Dump, Check, Add, Delete, Modify, Create, Import };

inline constexpr int kDefaultCount = 5;
inline constexpr int kMaxCount = 20;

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
// them; "--" ends them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace quildo::tool
