#include "tools/quildo_tool/command_line.h"

#include <array>
#include <charconv>
#include <optional>

namespace quildo::tool {

namespace {

struct CommandForm {
  std::string_view name;
  Command command;
  std::size_t operands;
  std::string_view operandNames;
};

constexpr std::array<CommandForm, 5> kCommands{{
    {"lookup", Command::Lookup, 2, "WORD DICT"},
    {"search", Command::Search, 2, "TEXT DICT"},
    {"show", Command::Show, 2, "WORD DICT"},
    {"dump", Command::Dump, 1, "DICT"},
    {"check", Command::Check, 1, "DICT"},
}};

const CommandForm* FindCommand(std::string_view name) {
  for (const CommandForm& form : kCommands) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

bool IsHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

std::optional<int> ParseCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value > kMaxCount) return std::nullopt;
  return value;
}

ParsedCommandLine Bad(std::string problem) {
  ParsedCommandLine parsed;
  parsed.outcome = ParseOutcome::BadUsage;
  parsed.problem = std::move(problem);
  return parsed;
}

ParsedCommandLine Help() {
  ParsedCommandLine parsed;
  parsed.outcome = ParseOutcome::Help;
  return parsed;
}

// Walks the arguments once: options and the command word, then the options
// of the command, then its operands.
class Parser {
 public:
  explicit Parser(const std::vector<std::string_view>& arguments) : args_(arguments) {}
  ParsedCommandLine Run();

 private:
  // Returns false when the command line is settled (help or a problem).
  bool TakeOption(std::string_view argument, const CommandForm* form);
  ParsedCommandLine CheckOperands(const CommandForm& form);

  const std::vector<std::string_view>& args_;
  std::size_t next_ = 0;
  ParsedCommandLine result_;
};

ParsedCommandLine Parser::Run() {
  const CommandForm* form = nullptr;
  while (next_ < args_.size() && form == nullptr) {
    const std::string_view argument = args_[next_++];
    if (LooksLikeOption(argument)) {
      if (!TakeOption(argument, nullptr)) return result_;
    } else if ((form = FindCommand(argument)) == nullptr) {
      return Bad("unknown command \"" + std::string(argument) + "\"");
    }
  }
  if (form == nullptr) return Bad("no command given");
  result_.invocation.command = form->command;
  while (next_ < args_.size() && LooksLikeOption(args_[next_])) {
    const std::string_view argument = args_[next_++];
    if (argument == "--") break;
    if (!TakeOption(argument, form)) return result_;
  }
  return CheckOperands(*form);
}

bool Parser::TakeOption(std::string_view argument, const CommandForm* form) {
  if (IsHelp(argument)) {
    result_ = Help();
    return false;
  }
  if (argument == "--raw") {
    result_.invocation.raw = true;
    return true;
  }
  if (argument == "-n" && form != nullptr && form->command == Command::Lookup) {
    const std::optional<int> count = next_ < args_.size() ? ParseCount(args_[next_++]) : std::nullopt;
    if (count) {
      result_.invocation.count = *count;
      return true;
    }
    result_ = Bad("-n needs a number from 0 to " + std::to_string(kMaxCount));
    return false;
  }
  const std::string where = form == nullptr ? "" : " for " + std::string(form->name);
  result_ = Bad("unknown option \"" + std::string(argument) + "\"" + where);
  return false;
}

ParsedCommandLine Parser::CheckOperands(const CommandForm& form) {
  const std::size_t given = args_.size() - next_;
  if (given != form.operands) {
    return Bad(std::string(form.name) + " takes " + std::string(form.operandNames) + " (" +
               std::to_string(given) + " operands given)");
  }
  result_.invocation.operands.assign(args_.begin() + static_cast<std::ptrdiff_t>(next_), args_.end());
  result_.outcome = ParseOutcome::Run;
  return result_;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  return Parser(arguments).Run();
}

}  // namespace quildo::tool
