#include "tools/quildo_tool/help_text.h"

namespace quildo::tool {

std::string_view UsageLine() {
  return "usage: quildo-tool [--raw] lookup [-n N] WORD DICT | search TEXT DICT | show WORD DICT"
         " | dump DICT | check DICT   (quildo-tool --help tells more)\n";
}

std::string_view HelpText() {
  return R"(quildo-tool: look words up in a dictionary file and examine the file.

Usage: quildo-tool [--raw] COMMAND [OPTIONS] OPERANDS

Commands:
  lookup [-n N] WORD DICT
      Lists the entries of DICT that follow WORD in byte order, one line each:
      "*" when the headword equals WORD exactly (else a blank), the headword,
      a blank and the translation. -n N lists up to N entries (0 to 20,
      default 5).
  search TEXT DICT
      Lists every entry whose translation contains TEXT: headword, blank,
      translation; the hit found last comes first.
  show WORD DICT
      Shows the first entry that lookup would list for WORD, with its
      headword, meaning and example. Exit code 1 when nothing follows WORD.
  dump DICT
      Prints the header fields, the index and every entry of every block in
      index order, with its position, prefix length, entry length, headword,
      translation and whether it has an example.
  check DICT
      Checks that the file is consistent: the index, the order of the
      headwords within and across blocks, the prefix compression, the end
      marks and the zero bytes after them. Prints a summary and exits 0, or
      prints the first fault with its place and exits 1.

Options:
  --raw       Take WORD and TEXT as the exact bytes given and print the
              dictionary's bytes unconverted, with CR LF line ends. Without
              it, arguments are UTF-8 and are converted to CP932, and output
              is converted to UTF-8 (bytes that are no CP932 character, and
              control characters, print as \xNN).
  -n N        (lookup) the number of entries to list, 0 to 20.
  --          ends the options, for a WORD that begins with "-".
  -h, --help  Prints this text.

A WORD or TEXT may hold at most 254 bytes in CP932; a longer one is refused.
Exit codes: 0 done; 1 show found nothing, or check found a fault; 2 bad
usage, an argument that cannot be used, or a file that is not a usable
dictionary.
)";
}

}  // namespace quildo::tool
