// Adding a command: a value of Command, a row of kCommands (and of
// kValueOptions or kFlagOptions for a new option), its case in main.cpp's Dispatch,
// and its paragraph in help_text.cpp.

#include "tools/quildo_tool/command_line.h"

#include <array>

#include "tools/quildo_tool/option_values.h"

namespace quildo::tool {

namespace {

// Which options a command takes.
enum OptionGroup : unsigned {
  kNoOptions = 0,
  kCountOption = 1,       // -n
  kLayoutOptions = 2,     // --version, --block-size, --index-size
  kEncodingOption = 4,    // --input-encoding
  kTermsOption = 8,       // --terms
  kJsonOption = 16,       // --json
  kSourceOptions = 32,    // --from, --report
  kDiscardOption = 64,    // --discard
  kExactOption = 128,     // --exact
  kScopeOptions = 256,    // --all, --word
  kMatchOptions = 512,    // --match, --limit
  kSuggestOption = 1024,  // --suggest
  kFoldOptions = 2048,    // --fold, --no-fold
  kServeOptions = 4096,   // --listen, --max-connections, --idle-timeout, --auth
};

struct CommandForm {
  std::string_view name;
  Command command;
  std::size_t minOperands;
  std::size_t maxOperands;
  std::string_view operandNames;
  unsigned options;
  // The operands end with one to kMaxDictionaries dictionaries.
  bool dictionaryList;
};

constexpr std::size_t kWordAndDictionaries = 1 + kMaxDictionaries;

constexpr auto kCommands = std::to_array<CommandForm>({
    {"lookup", Command::Lookup, 2, kWordAndDictionaries, "WORD DICT [DICT...]",
     kCountOption | kTermsOption | kJsonOption | kExactOption | kMatchOptions | kSuggestOption | kFoldOptions, true},
    {"search", Command::Search, 2, kWordAndDictionaries, "TEXT DICT [DICT...]", kJsonOption | kScopeOptions, true},
    {"show", Command::Show, 2, kWordAndDictionaries, "WORD DICT [DICT...]", kJsonOption | kExactOption | kFoldOptions,
     true},
    {"dump", Command::Dump, 1, 1, "DICT", kNoOptions, false},
    {"check", Command::Check, 1, 1, "DICT", kNoOptions, false},
    {"repair", Command::Repair, 2, 2, "DICT NEW", kNoOptions, false},
    {"add", Command::Add, 3, 4, "DICT WORD TRANSLATION [EXAMPLE]", kNoOptions, false},
    {"delete", Command::Delete, 2, 2, "DICT WORD", kNoOptions, false},
    {"modify", Command::Modify, 3, 4, "DICT WORD TRANSLATION [EXAMPLE]", kNoOptions, false},
    {"create", Command::Create, 1, 1, "DICT", kLayoutOptions, false},
    {"import", Command::Import, 1, 2, "DICT [SOURCE]", kLayoutOptions | kEncodingOption | kSourceOptions, false},
    {"export", Command::Export, 1, 2, "DICT [TSV]", kNoOptions, false},
    {"journal", Command::Journal, 1, 1, "DICT", kDiscardOption, false},
    {"serve", Command::Serve, 1, kMaxServedFiles, "DICT [DICT...]", kServeOptions, false},
});

// With --terms, lookup takes the dictionaries alone.
constexpr std::string_view kTermsOperandNames = "DICT [DICT...]";

struct ValueOption {
  std::string_view name;
  OptionGroup group;
  std::string (*take)(std::string_view value, Invocation& invocation);
};

constexpr auto kValueOptions = std::to_array<ValueOption>({
    {"-n", kCountOption, TakeCount},
    {"--terms", kTermsOption, TakeTermsSource},
    {"--version", kLayoutOptions, TakeVersion},
    {"--block-size", kLayoutOptions, TakeBlockSize},
    {"--index-size", kLayoutOptions, TakeIndexSize},
    {"--input-encoding", kEncodingOption, TakeSourceEncoding},
    {"--from", kSourceOptions, TakeSourceKind},
    {"--report", kSourceOptions, TakeReportPath},
    {"--pronunciation", kSourceOptions, TakePronunciationForm},
    {"--match", kMatchOptions, TakeMatchKind},
    {"--limit", kMatchOptions, TakeMatchLimit},
    {"--listen", kServeOptions, TakeListenAddress},
    {"--max-connections", kServeOptions, TakeMaxConnections},
    {"--idle-timeout", kServeOptions, TakeIdleTimeout},
    {"--auth", kServeOptions, TakeAuthPath},
});

// An option without a value sets a flag of the invocation.
struct FlagOption {
  std::string_view name;
  OptionGroup group;
  bool Invocation::*flag;
};

constexpr auto kFlagOptions = std::to_array<FlagOption>({
    {"--json", kJsonOption, &Invocation::json},
    {"--discard", kDiscardOption, &Invocation::discard},
    {"--exact", kExactOption, &Invocation::exact},
    {"--all", kScopeOptions, &Invocation::all},
    {"--word", kScopeOptions, &Invocation::wholeWord},
    {"--fold", kFoldOptions, &Invocation::fold},
    {"--no-fold", kFoldOptions, &Invocation::noFold},
    {"--suggest", kSuggestOption, &Invocation::suggest},
});

const CommandForm* FindCommand(std::string_view name) {
  for (const CommandForm& form : kCommands) {
    if (form.name == name) return &form;
  }
  return nullptr;
}

// The option of that name among options, when form takes it.
template <typename Option, std::size_t N>
const Option* FindOption(const std::array<Option, N>& options, std::string_view name, const CommandForm* form) {
  if (form == nullptr) return nullptr;
  for (const Option& option : options) {
    if (option.name == name && (form->options & option.group) != 0) return &option;
  }
  return nullptr;
}

constexpr std::string_view kEndOfOptions = "--";

bool IsHelp(std::string_view argument) { return argument == "-h" || argument == "--help"; }
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

ParsedCommandLine Bad(std::string problem) {
  ParsedCommandLine parsed;
  parsed.outcome = ParseOutcome::BadUsage;
  parsed.problem = std::move(problem);
  return parsed;
}

// What does not go together among the options of a pattern look-up.
std::string MatchProblem(const Invocation& invocation) {
  if (!invocation.match) {
    if (invocation.limit) return "--limit goes with --match only";
    return {};
  }
  if (invocation.termsSource) return "--match does not go with --terms";
  if (invocation.exact) return "--match does not go with --exact";
  if (invocation.countGiven) return "-n does not go with --match (--limit N lists at most N matches)";
  return {};
}

ParsedCommandLine Settled(ParseOutcome outcome) {
  ParsedCommandLine parsed;
  parsed.outcome = outcome;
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
  bool TakeValue(const ValueOption& option, std::optional<std::string_view> value);
  bool TakeCommandArguments(const CommandForm& form);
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
  if (!TakeCommandArguments(*form)) return result_;
  return CheckOperands(*form);
}

// Before "--", a word that begins with "-" is an option wherever it stands,
// so that none is ever taken for a word or a file; after it, every word is
// an operand.
bool Parser::TakeCommandArguments(const CommandForm& form) {
  std::vector<std::string>& operands = result_.invocation.operands;
  bool optionsEnded = false;
  while (next_ < args_.size()) {
    const std::string_view argument = args_[next_++];
    if (optionsEnded || !LooksLikeOption(argument)) {
      operands.emplace_back(argument);
    } else if (argument == kEndOfOptions) {
      optionsEnded = true;
    } else if (!TakeOption(argument, &form)) {
      return false;
    }
  }
  return true;
}

bool Parser::TakeOption(std::string_view argument, const CommandForm* form) {
  if (IsHelp(argument)) {
    result_ = Settled(ParseOutcome::Help);
    return false;
  }
  // After the command word, --version is create's and import's option.
  if (form == nullptr && argument == "--version") {
    result_ = Settled(ParseOutcome::Version);
    return false;
  }
  if (argument == "--raw") {
    result_.invocation.raw = true;
    return true;
  }
  if (const FlagOption* flag = FindOption(kFlagOptions, argument, form)) {
    result_.invocation.*(flag->flag) = true;
    return true;
  }
  // A long option may carry its value after "=".
  std::string_view name = argument;
  std::optional<std::string_view> value;
  if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != argument.npos) {
    name = argument.substr(0, equals);
    value = argument.substr(equals + 1);
  }
  if (const ValueOption* option = FindOption(kValueOptions, name, form)) return TakeValue(*option, value);
  std::string problem = "unknown option \"" + std::string(argument) + "\"";
  if (form != nullptr) {
    problem += " for " + std::string(form->name) + " (\"--\" before the operands lets them begin with \"-\")";
  }
  result_ = Bad(std::move(problem));
  return false;
}

bool Parser::TakeValue(const ValueOption& option, std::optional<std::string_view> value) {
  if (!value && next_ < args_.size()) value = args_[next_++];
  std::string problem = option.take(value.value_or(""), result_.invocation);
  if (problem.empty()) return true;
  result_ = Bad(std::move(problem));
  return false;
}

ParsedCommandLine Parser::CheckOperands(const CommandForm& form) {
  const std::size_t given = result_.invocation.operands.size();
  // The terms file stands in for the word.
  const bool terms = result_.invocation.termsSource.has_value();
  if (terms && result_.invocation.json) return Bad("--json does not go with --terms");
  if (terms && result_.invocation.exact) return Bad("--exact does not go with --terms");
  if (result_.invocation.fold && result_.invocation.noFold) return Bad("--fold and --no-fold do not go together");
  if (std::string problem = MatchProblem(result_.invocation); !problem.empty()) return Bad(std::move(problem));
  if (terms && result_.invocation.suggest) return Bad("--suggest does not go with --terms");
  if (result_.invocation.suggest && result_.invocation.exact) return Bad("--suggest does not go with --exact");
  const std::size_t least = form.minOperands - (terms ? 1 : 0);
  const std::size_t most = form.maxOperands - (terms ? 1 : 0);
  if (given < least || given > most) {
    std::string names(terms ? kTermsOperandNames : form.operandNames);
    if (form.dictionaryList) names += ", at most " + std::to_string(kMaxDictionaries) + " DICTs";
    return Bad(std::string(form.name) + (terms ? " --terms FILE" : "") + " takes " + names + " (" +
               std::to_string(given) + " operands given)");
  }
  result_.outcome = ParseOutcome::Run;
  return result_;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) { return Parser(arguments).Run(); }

}  // namespace quildo::tool
