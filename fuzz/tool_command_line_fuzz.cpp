// Splits arbitrary bytes into quildo-tool's arguments at NUL bytes, the way
// argv holds them, and reads them as the tool does. A piece of one byte from
// 0x01 stands for one of the tool's words (kWords), so that the fuzzer puts
// commands and options together with one-byte changes; the seeds are
// written so.
//
// A line the tool would run must name its operands within the command's
// bounds, leave every option the command does not take at its default and
// read back the same when written out again in a plain form; a refused line
// must say why. Each argument is also given to every option's value parser,
// whose verdict must agree with a second, plain reading of the value's
// grammar.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "tools/quildo_tool/command_line.h"
#include "tools/quildo_tool/option_values.h"

namespace {

using namespace quildo::tool;

// The commands first, in the order of Command.
constexpr std::string_view kWords[] = {
    "lookup",  "search",  "show",      "dump",         "check",        "repair",           "add",
    "delete",  "modify",  "create",    "import",       "export",       "journal",          "serve",
    "--",      "-",       "-h",        "--help",       "--raw",        "--json",           "--discard",
    "-n",      "--terms", "--version", "--block-size", "--index-size", "--input-encoding", "--from",
    "--report"};

std::string_view Expanded(std::string_view piece) {
  if (piece.size() != 1) return piece;
  const std::size_t word = static_cast<unsigned char>(piece[0]) - 1u;
  return word < std::size(kWords) ? kWords[word] : piece;
}

std::vector<std::string_view> SplitAtNul(std::string_view input) {
  std::vector<std::string_view> pieces;
  if (input.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t nul = input.find('\0', start);
    pieces.push_back(Expanded(input.substr(start, nul == std::string_view::npos ? nul : nul - start)));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  return pieces;
}

struct Bounds {
  std::size_t least;
  std::size_t most;
};

// The operands each command takes, written down apart from the parser's table.
Bounds OperandBounds(Command command) {
  switch (command) {
    case Command::Lookup:
    case Command::Search:
    case Command::Show:
      return {2, 1 + kMaxDictionaries};
    case Command::Dump:
    case Command::Check:
    case Command::Create:
    case Command::Journal:
      return {1, 1};
    case Command::Repair:
    case Command::Delete:
      return {2, 2};
    case Command::Add:
    case Command::Modify:
      return {3, 4};
    case Command::Import:
    case Command::Export:
      return {1, 2};
    case Command::Serve:
      return {1, kMaxServedFiles};
  }
  FUZZ_CHECK(false);
  return {0, 0};
}

std::string CommandName(Command command) { return std::string(kWords[static_cast<std::size_t>(command)]); }

bool IsLayoutCommand(Command command) { return command == Command::Create || command == Command::Import; }
bool IsListingCommand(Command command) {
  return command == Command::Lookup || command == Command::Search || command == Command::Show;
}

void CheckOnlyItsOwnOptions(const Invocation& invocation) {
  const Command command = invocation.command;
  const Invocation defaults;
  if (command != Command::Lookup) FUZZ_CHECK(invocation.count == defaults.count && !invocation.termsSource);
  if (!IsListingCommand(command)) FUZZ_CHECK(!invocation.json);
  if (command != Command::Journal) FUZZ_CHECK(!invocation.discard);
  if (!IsLayoutCommand(command)) {
    FUZZ_CHECK(!invocation.layout.version && !invocation.layout.blockSize && !invocation.layout.indexSize);
  }
  if (command != Command::Import) {
    FUZZ_CHECK(invocation.sourceEncoding == defaults.sourceEncoding);
    FUZZ_CHECK(!invocation.sourceKind && !invocation.reportPath);
  }
}

void CheckOperandsWithinBounds(const Invocation& invocation) {
  const Bounds bounds = OperandBounds(invocation.command);
  // The terms file stands in for the word.
  const std::size_t word = invocation.termsSource ? 1 : 0;
  FUZZ_CHECK(!(invocation.termsSource && invocation.json));
  FUZZ_CHECK(invocation.operands.size() + word >= bounds.least);
  FUZZ_CHECK(invocation.operands.size() + word <= bounds.most);
}

// The operands are arguments of the line, in the order they were given.
void CheckOperandsComeFrom(const Invocation& invocation, const std::vector<std::string_view>& arguments) {
  auto next = arguments.begin();
  for (const std::string& operand : invocation.operands) {
    next = std::find(next, arguments.end(), std::string_view(operand));
    FUZZ_CHECK(next != arguments.end());
    ++next;
  }
}

const char* KindName(SourceKind kind) {
  switch (kind) {
    case SourceKind::Tsv:
      return "tsv";
    case SourceKind::Dictd:
      return "dictd";
    case SourceKind::StarDict:
      return "stardict";
  }
  FUZZ_CHECK(false);
  return "";
}

// The invocation as a plain command line: every value in the long form,
// every operand after "--".
std::vector<std::string> WrittenOut(const Invocation& invocation) {
  std::vector<std::string> words;
  if (invocation.raw) words.emplace_back("--raw");
  words.push_back(CommandName(invocation.command));
  if (invocation.command == Command::Lookup) words.insert(words.end(), {"-n", std::to_string(invocation.count)});
  if (invocation.termsSource) words.push_back("--terms=" + *invocation.termsSource);
  const LayoutChoice& layout = invocation.layout;
  if (layout.version) words.push_back("--version=" + std::to_string(*layout.version));
  if (layout.blockSize) words.push_back("--block-size=" + std::to_string(*layout.blockSize));
  if (layout.indexSize) words.push_back("--index-size=" + std::to_string(*layout.indexSize));
  if (invocation.command == Command::Import) {
    const bool cp932 = invocation.sourceEncoding == quildo::tsv::SourceEncoding::Cp932;
    words.push_back(std::string("--input-encoding=") + (cp932 ? "cp932" : "utf-8"));
  }
  if (invocation.sourceKind) words.push_back(std::string("--from=") + KindName(*invocation.sourceKind));
  if (invocation.reportPath) words.push_back("--report=" + *invocation.reportPath);
  if (invocation.json) words.emplace_back("--json");
  if (invocation.discard) words.emplace_back("--discard");
  words.emplace_back("--");
  words.insert(words.end(), invocation.operands.begin(), invocation.operands.end());
  return words;
}

bool SameInvocation(const Invocation& a, const Invocation& b) {
  return a.command == b.command && a.raw == b.raw && a.json == b.json && a.discard == b.discard && a.count == b.count &&
         a.termsSource == b.termsSource && a.layout.version == b.layout.version &&
         a.layout.blockSize == b.layout.blockSize && a.layout.indexSize == b.layout.indexSize &&
         a.sourceEncoding == b.sourceEncoding && a.sourceKind == b.sourceKind && a.reportPath == b.reportPath &&
         a.operands == b.operands;
}

void CheckReadsBackTheSame(const Invocation& invocation) {
  const std::vector<std::string> words = WrittenOut(invocation);
  const ParsedCommandLine again = ParseCommandLine(std::vector<std::string_view>(words.begin(), words.end()));
  FUZZ_CHECK(again.outcome == ParseOutcome::Run);
  FUZZ_CHECK(SameInvocation(again.invocation, invocation));
}

void CheckCommandLine(const std::vector<std::string_view>& arguments) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  FUZZ_CHECK((parsed.outcome == ParseOutcome::BadUsage) == !parsed.problem.empty());
  // Only "--raw" may stand before a settling "--help" or "--version".
  const auto first = std::find_if(arguments.begin(), arguments.end(), [](std::string_view a) { return a != "--raw"; });
  if (first == arguments.end()) FUZZ_CHECK(parsed.outcome == ParseOutcome::BadUsage);
  if (first != arguments.end() && (*first == "-h" || *first == "--help"))
    FUZZ_CHECK(parsed.outcome == ParseOutcome::Help);
  if (first != arguments.end() && *first == "--version") FUZZ_CHECK(parsed.outcome == ParseOutcome::Version);
  if (parsed.outcome != ParseOutcome::Run) return;
  const Invocation& invocation = parsed.invocation;
  FUZZ_CHECK(invocation.count >= 0 && invocation.count <= kMaxCount);
  CheckOnlyItsOwnOptions(invocation);
  CheckOperandsWithinBounds(invocation);
  CheckOperandsComeFrom(invocation, arguments);
  CheckReadsBackTheSame(invocation);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

unsigned HexValue(char c) {
  if (IsDigit(c)) return static_cast<unsigned>(c - '0');
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

// Digits in base, past 2^32 held there: every limit is far below it.
std::optional<std::uint64_t> Digits(std::string_view text, unsigned base) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (base == 10 ? !IsDigit(c) : !IsHexDigit(c)) return std::nullopt;
    value = std::min<std::uint64_t>(value * base + HexValue(c), std::uint64_t{1} << 32);
  }
  return value;
}

// The layout numbers: decimal digits, or hexadecimal ones after 0x or 0X.
std::optional<std::uint64_t> LayoutNumber(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return Digits(text.substr(2), 16);
  return Digits(text, 10);
}

// -n: decimal digits, which a minus may lead ("-0" is 0).
std::optional<int> CountOf(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::optional<std::uint64_t> value = Digits(negative ? text.substr(1) : text, 10);
  if (!value || (negative && *value != 0) || *value > static_cast<std::uint64_t>(kMaxCount)) return std::nullopt;
  return static_cast<int>(*value);
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A value is taken when a plain reading says so, and refused with a text
// that names the option first.
void CheckVerdict(const std::string& problem, bool expected, std::string_view option) {
  FUZZ_CHECK(problem.empty() == expected);
  if (!expected) FUZZ_CHECK(problem.starts_with(std::string(option) + " "));
}

void CheckLayoutValues(std::string_view value) {
  const std::optional<std::uint64_t> number = LayoutNumber(value);
  const bool word = number && *number <= 0xFFFF;
  Invocation invocation;
  CheckVerdict(TakeVersion(value, invocation), word, "--version");
  CheckVerdict(TakeBlockSize(value, invocation), word, "--block-size");
  CheckVerdict(TakeIndexSize(value, invocation), word && *number >= 3, "--index-size");
  const LayoutChoice& layout = invocation.layout;
  if (word) FUZZ_CHECK(layout.version == *number && layout.blockSize == *number);
  if (layout.indexSize) FUZZ_CHECK(*layout.indexSize == *number);
}

void CheckOptionValues(std::string_view value) {
  Invocation invocation;
  const std::optional<int> count = CountOf(value);
  CheckVerdict(TakeCount(value, invocation), count.has_value(), "-n");
  if (count) FUZZ_CHECK(invocation.count == *count);
  CheckLayoutValues(value);

  const std::string lower = AsciiLower(value);
  CheckVerdict(TakeSourceEncoding(value, invocation), lower == "utf-8" || lower == "utf8" || lower == "cp932",
               "--input-encoding");
  CheckVerdict(TakeSourceKind(value, invocation), lower == "tsv" || lower == "dictd" || lower == "stardict", "--from");
  CheckVerdict(TakeTermsSource(value, invocation), !value.empty(), "--terms");
  CheckVerdict(TakeReportPath(value, invocation), !value.empty(), "--report");
  if (!value.empty()) FUZZ_CHECK(invocation.termsSource == value && invocation.reportPath == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> arguments =
      SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckCommandLine(arguments);
  for (const std::string_view argument : arguments) CheckOptionValues(argument);
  return 0;
}
