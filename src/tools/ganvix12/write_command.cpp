#include "tools/ganvix12/write_command.h"

#include <sys/stat.h>

#include <cstring>

#include "tools/ganvix12/choice_check.h"
#include "tools/ganvix12/config_writer.h"
#include "tools/ganvix12/place_values.h"
#include "tools/ganvix12/texts.h"

namespace quildo::ganvix12 {
namespace {

constexpr std::size_t kPlaceWords = 4;

class WordParser {
 public:
  explicit WordParser(std::span<const std::string_view> words) : words_(words) {}

  WriteParse Parse() {
    if (words_.size() < 1 + kPlaceWords) return Fail(std::string(texts::kUsage));
    parse_.Command.ConfigPath = std::string(words_[0]);
    if (!ParsePlace()) return Fail(std::string(texts::kBadPlace));
    // ParseNumber moves next_ onto an option's value, and the increment here then steps past it.
    for (next_ = 1 + kPlaceWords; next_ < words_.size() && parse_.ok(); ++next_) ParseWord(words_[next_]);
    if (!parse_.ok()) return parse_;
    const ChoiceCheck check = CheckChoices(parse_.Command.Choices);
    if (!check.ok()) return Fail(ProblemMessage(check));
    return parse_;
  }

 private:
  bool ParsePlace() {
    WindowPlace& place = parse_.Command.Place;
    std::int32_t* values[kPlaceWords] = {&place.X, &place.Y, &place.Width, &place.Height};
    for (std::size_t i = 0; i < kPlaceWords; ++i) {
      if (!ParseSignedDecimal(words_[1 + i], *values[i])) return false;
    }
    return true;
  }

  void ParseWord(std::string_view word) {
    ConfigChoices& choices = parse_.Command.Choices;
    if (namesOnly_ || !word.starts_with("--")) {
      choices.Dictionaries.emplace_back(word);
    } else if (word == "--") {
      namesOnly_ = true;
    } else if (word == kAllowMissingOption) {
      parse_.Command.AllowMissing = true;
    } else if (word == "--incremental") {
      choices.Incremental = true;
    } else if (word == "--items") {
      ParseNumber(word, 0, kMaxItems, texts::kBadItems, choices.Items);
    } else if (word == "--editable") {
      ParseNumber(word, kFirstEditableSlot, kMaxDictionaries, texts::kBadEditable, choices.EditableSlot);
    } else {
      Fail(std::string(word) + ": " + std::string(texts::kUnknownOption));
    }
  }

  // Takes the word after the option as its value.
  void ParseNumber(std::string_view option, int low, int high, std::string_view badText, int& value) {
    if (next_ + 1 >= words_.size()) {
      Fail(std::string(option) + " " + std::string(texts::kMissingValue));
      return;
    }
    // The next word is taken whatever it looks like, so "--items --incremental" is reported as a
    // bad number, not as a missing value.
    const std::string_view text = words_[++next_];
    std::int32_t parsed = 0;
    // The number goes through a local first, so a refused one leaves the default in place. "+5" is
    // taken as 5.
    if (!ParseSignedDecimal(text, parsed) || parsed < low || parsed > high) {
      Fail(std::string(badText));
      return;
    }
    value = parsed;
  }

  WriteParse Fail(std::string error) {
    // The text must not be empty, or ok() would count the failure as a success.
    parse_.Error = std::move(error);
    return parse_;
  }

  // Views of the caller's words, which must outlive the parser; the path and the names are copied
  // into strings.
  std::span<const std::string_view> words_;
  std::size_t next_ = 0;
  bool namesOnly_ = false;
  WriteParse parse_;
};

}  // namespace

WriteParse ParseWriteCommand(std::span<const std::string_view> words) { return WordParser(words).Parse(); }

std::optional<std::string> MissingName(const ConfigChoices& choices) {
  for (const std::string& name : choices.Dictionaries) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) return name;
  }
  return std::nullopt;
}

int RunWriteCommand(std::span<const std::string_view> words, std::string& message) {
  message.clear();
  const WriteParse parse = ParseWriteCommand(words);
  if (!parse.ok()) {
    message = parse.Error;
    return kExitFailure;
  }
  const WriteCommand& command = parse.Command;
  if (const std::optional<std::string> missing = MissingName(command.Choices); missing && !command.AllowMissing) {
    message = *missing + ": " + std::string(texts::kNoSuchDictionary);
    return kExitFailure;
  }
  const int error = WriteConfigFile(command.ConfigPath, command.Choices, command.Place);
  if (error != 0) {
    message = std::string(texts::kCannotWrite) + " " + command.ConfigPath + ": " + std::strerror(error);
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace quildo::ganvix12
