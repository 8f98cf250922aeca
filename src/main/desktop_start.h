#pragma once

// quildo --desktop [FILE...]: how the desktop entry starts the program. The
// files the desktop hands over are dictionary names, as on a terminal; what
// differs is a start without any list, which leads to a first-start dialog
// rather than ending.

#include <string_view>
#include <vector>

namespace quildo::program {

inline constexpr std::string_view kDesktopOption = "--desktop";

struct CommandWords {
  std::vector<std::string_view> Names;  // argv[1..] without the option
  bool FromDesktop = false;
};

// The option counts only as the first word, so that a dictionary file of
// that name can still be named after another.
CommandWords ReadCommandWords(int argc, const char* const* argv);

}  // namespace quildo::program
