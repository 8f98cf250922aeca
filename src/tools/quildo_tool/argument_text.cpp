#include "tools/quildo_tool/argument_text.h"

#include <cstdio>
#include <optional>

#include "os/cp932.h"
#include "tools/import/utf8_char.h"

namespace quildo::tool {

namespace {

ArgumentText Refused(std::string problem) {
  ArgumentText result;
  result.problem = std::move(problem);
  return result;
}

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Names the character at failedAt, or says that the argument is no UTF-8.
std::string ConversionProblem(std::string_view argument, std::size_t failedAt) {
  const std::optional<char32_t> c = tsv::Utf8CharAt(argument, failedAt);
  if (!c) {
    return "the argument is not valid UTF-8 at byte " + std::to_string(failedAt + 1) +
           " (--raw takes bytes as they are)";
  }
  const char32_t value = *c;
  const std::size_t length = value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  return "the character \"" + std::string(argument.substr(failedAt, length)) + "\" (" + CodePoint(value) +
         ") in \"" + std::string(argument) + "\" cannot be written in CP932";
}

}  // namespace

ArgumentText WordFromArgument(std::string_view argument, bool raw) {
  std::string bytes;
  if (raw) {
    bytes = argument;
  } else {
    std::size_t failedAt = 0;
    std::optional<std::string> converted = os::Cp932FromUtf8(argument, &failedAt);
    if (!converted) return Refused(ConversionProblem(argument, failedAt));
    bytes = std::move(*converted);
  }
  if (bytes.size() > kMaxWordBytes) {
    return Refused("the word is " + std::to_string(bytes.size()) + " bytes long in CP932; at most " +
                   std::to_string(kMaxWordBytes) + " are taken");
  }
  ArgumentText result;
  result.ok = true;
  result.text.Assign(bytes);
  return result;
}

}  // namespace quildo::tool
