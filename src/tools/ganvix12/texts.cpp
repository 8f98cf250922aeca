#include "tools/ganvix12/texts.h"

namespace quildo::ganvix12 {
namespace {

std::string_view EnglishText(ChoiceProblem problem) {
  switch (problem) {
    case ChoiceProblem::None:
      return "";
    case ChoiceProblem::ItemsOutOfRange:
      return "the number of entries must be 0 to 20";
    case ChoiceProblem::TooManyDictionaries:
      return "at most eight dictionaries can be given";
    case ChoiceProblem::EditableOutOfRange:
      return "the editable dictionary must be one of numbers 2 to 8 given";
    case ChoiceProblem::NameHasLineEnd:
      return "the name holds a line end (CR or LF)";
    case ChoiceProblem::NameHasEndOfFile:
      return "the name holds a Ctrl-Z byte";
    case ChoiceProblem::NameNotRead:
      return "the name is empty, a blank, or starts with a control byte";
    case ChoiceProblem::NameTooLong:
      return "the name is longer than 255 bytes";
    case ChoiceProblem::NameLooksMarked:
      return "the name starts with \"!\", which would mark it editable";
  }
  return "";
}

std::string_view JapaneseText(ChoiceProblem problem) {
  switch (problem) {
    case ChoiceProblem::None:
      return "";
    case ChoiceProblem::ItemsOutOfRange:
      return "表示件数は0から20までです。";
    case ChoiceProblem::TooManyDictionaries:
      return "辞書は8個までです。";
    case ChoiceProblem::EditableOutOfRange:
      return "変更可能にできるのは2番目以降の辞書です。";
    case ChoiceProblem::NameHasLineEnd:
      return "ファイル名に改行が含まれています。";
    case ChoiceProblem::NameHasEndOfFile:
      return "ファイル名にCtrl-Zが含まれています。";
    case ChoiceProblem::NameNotRead:
      return "ファイル名が空か、空白または制御文字で始まっています。";
    case ChoiceProblem::NameTooLong:
      return "ファイル名が255バイトを超えています。";
    case ChoiceProblem::NameLooksMarked:
      return "「!」で始まるファイル名は2番目以降には使えません。";
  }
  return "";
}

}  // namespace

std::string ProblemMessage(const ChoiceCheck& check) {
  std::string message;
  // Slot 3 with NameTooLong gives "dictionary 3: the name is longer than 255 bytes"; with Slot 0
  // the text stands alone.
  if (check.Slot != 0) message = "dictionary " + std::to_string(check.Slot) + ": ";
  return message + std::string(EnglishText(check.Problem));
}

std::string ProblemMessageJapanese(const ChoiceCheck& check) {
  std::string message;
  if (check.Slot != 0) message = std::to_string(check.Slot) + "番目の辞書: ";
  return message + std::string(JapaneseText(check.Problem));
}

}  // namespace quildo::ganvix12
