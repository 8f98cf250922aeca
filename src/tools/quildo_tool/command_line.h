#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quildo::tool {

enum class Command { Lookup, Search, Show, Dump, Check };

inline constexpr int kDefaultCount = 5;
inline constexpr int kMaxCount = 20;

struct Invocation {
  Command command = Command::Lookup;
  bool raw = false;          // arguments and output as the exact bytes
  int count = kDefaultCount; // lookup: entries to list
  std::vector<std::string> operands;
};

enum class ParseOutcome { Run, Help, BadUsage };

struct ParsedCommandLine {
  ParseOutcome outcome = ParseOutcome::BadUsage;
  Invocation invocation;
  std::string problem;  // with BadUsage: what is wrong, in English
};

// arguments: the command line without the program's name. Options come
// before the command's operands; "--" ends them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace quildo::tool
