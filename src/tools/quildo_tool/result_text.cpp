/*
 * Lays out one entry as three headings, each with its field on the next line, by joining CP932
 * bytes without converting them.
 */
#include "tools/quildo_tool/result_text.h"

namespace quildo::tool {

namespace {

// The headings of the details text in CP932.
constexpr std::string_view kWordHeading = "\x5B\x92\x50\x8C\xEA\x5D";     // [単語]
constexpr std::string_view kMeaningHeading = "\x5B\x88\xD3\x96\xA1\x5D";  // [意味]
constexpr std::string_view kExampleHeading = "\x5B\x97\xE1\x5D";          // [例]

void AppendLine(std::string& text, std::string_view line, std::string_view lineEnd) {
  text += line;
  text += lineEnd;
}

}  // namespace

std::string DetailsText(const ResultEntry& entry, std::string_view lineEnd) {
  std::string text;
  AppendLine(text, kWordHeading, lineEnd);
  AppendLine(text, entry.Word.view(), lineEnd);
  AppendLine(text, kMeaningHeading, lineEnd);
  AppendLine(text, entry.Translation.view(), lineEnd);
  AppendLine(text, kExampleHeading, lineEnd);
  // Added without AppendLine, so that no line end follows. With an empty example the text ends in
  // the line end behind the last heading.
  text += entry.Example.view();
  return text;
}

}  // namespace quildo::tool
