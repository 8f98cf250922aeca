// help-to-man PROGRAM VERSION OUTPUT: the manual page of PROGRAM from its
// --help text on standard input; run at build time.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "man_page.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: help-to-man PROGRAM VERSION OUTPUT < HELP\n";
    return 2;
  }
  const std::string help((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  if (help.empty()) {
    std::cerr << "help-to-man: no help text for " << argv[1] << "\n";
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << quildo::man::ManPageFromHelp(help, argv[1], argv[2]);
  out.close();
  if (!out) {
    std::cerr << "help-to-man: cannot write " << argv[3] << "\n";
    return 2;
  }
  return 0;
}
