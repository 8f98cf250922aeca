#include "tools/quildo_tool/term_lines.h"

#include "tools/quildo_tool/argument_text.h"

namespace quildo::tool {

namespace {

constexpr std::string_view kTermField = "term";

}  // namespace

void ForEachLine(std::string_view source, const std::function<void(std::size_t, std::string_view)>& take) {
  std::size_t number = 0;
  while (!source.empty()) {
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    // Without an LF the rest is consumed, which ends the loop. "a\r\n\nb" gives "a", "" and "b"; a
    // final LF adds no further line.
    source.remove_prefix(end == source.npos ? source.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    take(++number, line);
  }
}

std::size_t ForEachTerm(std::string_view source, bool raw, const std::string& sourceName, const Terminal& terminal,
                        const std::function<void(const Text&)>& take) {
  std::size_t leftOut = 0;
  ForEachLine(source, [&](std::size_t number, std::string_view line) {
    const ArgumentText term = FieldFromArgument(line, raw, kTermField);
    if (term.ok) {
      take(term.text);
      return;
    }
    terminal.Complain(sourceName + ": line " + std::to_string(number) + ": " + term.problem + "; left out");
    ++leftOut;
  });
  return leftOut;
}

}  // namespace quildo::tool
