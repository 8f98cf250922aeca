/*
 * Cuts a buffer into numbered lines and turns each into a term. The check and the delivery both
 * walk the lines through ForEachLine, so they see the same terms.
 */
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

bool CheckTermLines(std::string_view source, bool raw, const std::string& sourceName, const Terminal& terminal) {
  bool allTaken = true;
  ForEachLine(source, [&](std::size_t number, std::string_view line) {
    const ArgumentText term = FieldFromArgument(line, raw, kTermField);
    // A refused line does not stop the walk, so one run reports them all.
    if (term.ok) return;
    terminal.Complain(sourceName + ": line " + std::to_string(number) + ": " + term.problem);
    allTaken = false;
  });
  return allTaken;
}

void ForEachTerm(std::string_view source, bool raw, const std::function<void(const Text&)>& take) {
  // Ok is not looked at here, so CheckTermLines must have passed with the same raw.
  ForEachLine(source, [&](std::size_t, std::string_view line) { take(FieldFromArgument(line, raw, kTermField).text); });
}

}  // namespace quildo::tool
