#pragma once

#include <string_view>

namespace quildo::tool {

inline constexpr std::string_view kProgramName = "quildo-tool";

// One line naming the commands, shown after a usage problem.
std::string_view UsageLine();
// Every command and option, for --help.
std::string_view HelpText();

}  // namespace quildo::tool
