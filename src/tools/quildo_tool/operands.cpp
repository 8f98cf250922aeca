#include "tools/quildo_tool/operands.h"

#include "tools/quildo_tool/argument_text.h"

namespace quildo::tool {

bool ReadWordOperand(const std::string& argument, bool raw, const Terminal& terminal, Text& word) {
  const ArgumentText converted = WordFromArgument(argument, raw);
  if (!converted.ok) {
    terminal.Complain(converted.problem);
    return false;
  }
  word = converted.text;
  return true;
}

bool OpenDictionaryOperand(const std::string& path, const Terminal& terminal, Dictionary& dict) {
  // The file name is held as a Text; a longer one would name another file.
  if (path.size() > Text::kCapacity) {
    terminal.Complain(path + ": the file name is longer than " + std::to_string(Text::kCapacity) + " bytes");
    return false;
  }
  dict.Init(Text(path));
  if (dict.Status().Ok()) return true;
  terminal.Complain(path + ": " + DescribeStatus(dict.Status()));
  return false;
}

}  // namespace quildo::tool
