#pragma once

// A manual page made from a program's --help text, so that the two cannot
// drift apart. The help text follows one layout: a first paragraph
// "PROGRAM: what it does", then paragraphs; one whose first line begins
// with a heading of one or two lower-case words, the first capitalised, and
// a colon ("Usage:", "Options:", "Exit codes: ...") opens a section of that
// name. The text of each section is kept line for line.

#include <string>
#include <string_view>

namespace quildo::man {

std::string ManPageFromHelp(std::string_view help, std::string_view program, std::string_view version);

}  // namespace quildo::man
