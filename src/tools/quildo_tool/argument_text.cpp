#include "tools/quildo_tool/argument_text.h"

#include <cstdio>
#include <optional>

#include "os/cp932.h"
#include "tools/quildo_tool/converter_text.h"

namespace quildo::tool {

namespace {

ArgumentText Refused(std::string problem) {
  ArgumentText result;
  result.problem = std::move(problem);
  return result;
}

// Four digits are a minimum: U+00E9 is padded with zeros, while U+1F600 prints five.
std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// Names the refused character, or says that the argument is no UTF-8, or
// that no character was at fault since the system could not convert at all.
std::string ConversionProblem(std::string_view argument, std::string_view field, const os::Cp932Refusal& refusal) {
  if (refusal.ConverterError != 0) {
    return "the " + std::string(field) + " \"" + std::string(argument) +
           "\" cannot be converted to CP932: " + ConverterProblem(refusal.ConverterError) +
           " (--raw takes bytes as they are)";
  }
  const auto& c = refusal.Character;
  if (!c) {
    return "the " + std::string(field) + " is not valid UTF-8 at byte " + std::to_string(refusal.At + 1) +
           " (--raw takes bytes as they are)";
  }
  return "the character \"" + std::string(argument.substr(refusal.At, c->Length)) + "\" (" + CodePoint(c->CodePoint) +
         ") in \"" + std::string(argument) + "\" cannot be written in CP932";
}

}  // namespace

ArgumentText WordFromArgument(std::string_view argument, bool raw) { return FieldFromArgument(argument, raw, "word"); }

ArgumentText FieldFromArgument(std::string_view argument, bool raw, std::string_view field) {
  std::string bytes;
  if (raw) {
    bytes = argument;
  } else {
    os::Cp932Refusal refusal;
    std::optional<std::string> converted = os::Cp932FromUtf8(argument, &refusal);
    if (!converted) return Refused(ConversionProblem(argument, field, refusal));
    bytes = std::move(*converted);
  }
  // The limit counts bytes after conversion: a kanji of three UTF-8 bytes counts as two here. It
  // is checked before Assign, so nothing longer reaches the Text.
  if (bytes.size() > kMaxFieldBytes) {
    return Refused("the " + std::string(field) + " is " + std::to_string(bytes.size()) +
                   " bytes long in CP932; at most " + std::to_string(kMaxFieldBytes) + " are taken");
  }
  ArgumentText result;
  result.ok = true;
  result.text.Assign(bytes);
  return result;
}

}  // namespace quildo::tool
