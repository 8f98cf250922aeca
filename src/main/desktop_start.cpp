#include "main/desktop_start.h"

namespace quildo::program {

CommandWords ReadCommandWords(int argc, const char* const* argv) {
  CommandWords words;
  int first = 1;
  if (argc > 1 && argv[1] == kDesktopOption) {
    words.FromDesktop = true;
    first = 2;
  }
  for (int i = first; i < argc; ++i) words.Names.emplace_back(argv[i]);
  return words;
}

}  // namespace quildo::program
