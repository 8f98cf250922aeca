#pragma once

#include <string_view>

namespace quildo::tool {

inline constexpr std::string_view kProgramName = "quildo-tool";
// After the version line of a build without Hunspell (NUL-terminated).
inline constexpr std::string_view kWithoutStemsNote =
    "built without Hunspell: English words are taken back only to their irregular base forms\n";

// One line naming the commands, shown after a usage problem.
std::string_view UsageLine();
// Every command and option, for --help.
std::string_view HelpText();

}  // namespace quildo::tool
