#pragma once

// quildo --help (or -h) and quildo --version: answered on the terminal before
// any window exists. Other command lines name dictionaries or, with --lookup
// first, a word to look up (start_request.h); --desktop first marks a start
// from the desktop (desktop_start.h).

#include <optional>
#include <string_view>

namespace quildo::program {

inline constexpr std::string_view kProgramName = "quildo";

// The text of --help.
std::string_view HelpText();

// The exit code when the command line is exactly one "--help" or
// "--version" and its answer has been printed; nothing otherwise.
std::optional<int> AnswerOnTerminal(int argc, const char* const* argv);

}  // namespace quildo::program
