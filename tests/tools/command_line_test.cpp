// quildo-tool's command line read without running the program: which outcome
// each line settles on, what the invocation then holds, and the exact text
// that refuses a line. The process tests show the exit codes and the usage
// line; these pin down the grammar and its messages.

#include "tools/quildo_tool/command_line.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace quildo::tool {
namespace {

ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  return ParseCommandLine(views);
}

std::string Joined(const std::vector<std::string>& arguments) { return testing::PrintToString(arguments); }

// What a user reads after "unknown option" for an option a command does not take.
std::string NotTakenBy(std::string_view option, std::string_view command) {
  return "unknown option \"" + std::string(option) + "\" for " + std::string(command) +
         " (\"--\" before the operands lets them begin with \"-\")";
}

struct Form {
  const char* command;
  std::size_t least;
  std::size_t most;
  const char* takes;  // the operands as the refusal names them
};

// Each command's operands, from the fewest to the most it takes.
constexpr Form kForms[] = {
    {"lookup", 2, 9, "WORD DICT [DICT...], at most 8 DICTs"},
    {"search", 2, 9, "TEXT DICT [DICT...], at most 8 DICTs"},
    {"show", 2, 9, "WORD DICT [DICT...], at most 8 DICTs"},
    {"dump", 1, 1, "DICT"},
    {"check", 1, 1, "DICT"},
    {"repair", 2, 2, "DICT NEW"},
    {"add", 3, 4, "DICT WORD TRANSLATION [EXAMPLE]"},
    {"delete", 2, 2, "DICT WORD"},
    {"modify", 3, 4, "DICT WORD TRANSLATION [EXAMPLE]"},
    {"create", 1, 1, "DICT"},
    {"import", 1, 2, "DICT [SOURCE]"},
    {"export", 1, 2, "DICT [TSV]"},
    {"journal", 1, 1, "DICT"},
    {"serve", 1, 256, "DICT [DICT...]"},
};

std::vector<std::string> Operands(std::size_t count) {
  std::vector<std::string> operands;
  for (std::size_t i = 1; i <= count; ++i) operands.push_back("o" + std::to_string(i));
  return operands;
}

TEST(ToolCommandLine, EveryCommandTakesItsOperandCountsAndRefusesOthers) {
  for (const Form& form : kForms) {
    for (std::size_t count = form.least - 1; count <= form.most + 1; ++count) {
      std::vector<std::string> arguments{form.command};
      const std::vector<std::string> operands = Operands(count);
      arguments.insert(arguments.end(), operands.begin(), operands.end());
      const ParsedCommandLine parsed = Parse(arguments);
      if (count < form.least || count > form.most) {
        EXPECT_EQ(parsed.outcome, ParseOutcome::BadUsage) << Joined(arguments);
        EXPECT_EQ(parsed.problem, std::string(form.command) + " takes " + form.takes + " (" + std::to_string(count) +
                                      " operands given)");
      } else {
        EXPECT_EQ(parsed.outcome, ParseOutcome::Run) << Joined(arguments) << parsed.problem;
        EXPECT_EQ(parsed.invocation.operands, operands) << Joined(arguments);
        EXPECT_EQ(parsed.problem, "");
      }
    }
  }
}

struct Refusal {
  std::vector<std::string> arguments;
  std::string problem;
};

TEST(ToolCommandLine, RefusesWithTheTextThatSaysWhy) {
  const Refusal cases[] = {
      {{}, "no command given"},
      {{"--raw"}, "no command given"},
      {{"find", "w", "d"}, "unknown command \"find\""},
      {{"find", "-h"}, "unknown command \"find\""},
      {{"-", "w", "d"}, "unknown command \"-\""},
      // Before the command word no command's options are known yet.
      {{"-n", "3", "lookup", "w", "d"}, "unknown option \"-n\""},
      {{"--json", "lookup", "w", "d"}, "unknown option \"--json\""},
      // Options the command does not take, wherever they stand.
      {{"search", "-n", "3", "t", "d"}, NotTakenBy("-n", "search")},
      {{"lookup", "w", "d", "-x"}, NotTakenBy("-x", "lookup")},
      {{"lookup", "--version", "1", "w", "d"}, NotTakenBy("--version", "lookup")},
      {{"check", "--json", "d"}, NotTakenBy("--json", "check")},
      {{"lookup", "--discard", "w", "d"}, NotTakenBy("--discard", "lookup")},
      {{"journal", "--block-size", "64", "d"}, NotTakenBy("--block-size", "journal")},
      {{"create", "--input-encoding", "utf-8", "d"}, NotTakenBy("--input-encoding", "create")},
      {{"create", "--from", "tsv", "d"}, NotTakenBy("--from", "create")},
      {{"export", "--report", "r", "d"}, NotTakenBy("--report", "export")},
      {{"import", "--terms", "t", "d"}, NotTakenBy("--terms", "import")},
      // Only a long option carries its value after "=", and a flag has none.
      {{"lookup", "-n=3", "w", "d"}, NotTakenBy("-n=3", "lookup")},
      {{"lookup", "--json=yes", "w", "d"}, NotTakenBy("--json=yes", "lookup")},
      {{"lookup", "--jso", "w", "d"}, NotTakenBy("--jso", "lookup")},
      // A value is the next word whatever it looks like, and may be missing.
      {{"lookup", "-n", "-1", "w", "d"}, "-n needs a number from 0 to 20"},
      {{"lookup", "w", "d", "-n"}, "-n needs a number from 0 to 20"},
      {{"lookup", "w", "d", "--terms"}, "--terms needs a file name, or - for standard input"},
      {{"lookup", "--terms=", "d"}, "--terms needs a file name, or - for standard input"},
      {{"create", "d", "--version"},
       "--version needs a number from 0 to 0xFFFF (decimal, or hexadecimal after 0x), not \"\""},
      {{"create", "--block-size=", "d"}, "--block-size needs a number of bytes from 16 to 8192, not \"\""},
      {{"import", "d", "--report"}, "--report needs a file name"},
      {{"serve", "--listen", "2628", "d"}, "--listen takes ADDRESS:PORT (127.0.0.1:2628, [::1]:2628), not \"2628\""},
      {{"serve", "--listen", "127.0.0.1:65536", "d"},
       "--listen takes ADDRESS:PORT (127.0.0.1:2628, [::1]:2628), not \"127.0.0.1:65536\""},
      {{"serve", "--max-connections", "0", "d"}, "--max-connections needs a number from 1 to 10000"},
      {{"serve", "--idle-timeout=", "d"}, "--idle-timeout needs a number of seconds from 1 to 86400"},
      {{"serve", "--auth", "", "d"}, "--auth needs a file name"},
      {{"lookup", "--listen", "1:2", "w", "d"}, NotTakenBy("--listen", "lookup")},
      // The terms file stands in for the word.
      {{"lookup", "--terms", "-"}, "lookup --terms FILE takes DICT [DICT...], at most 8 DICTs (0 operands given)"},
      {{"lookup", "--terms", "-", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
       "lookup --terms FILE takes DICT [DICT...], at most 8 DICTs (9 operands given)"},
      {{"lookup", "--json", "--terms", "-", "d"}, "--json does not go with --terms"},
      // The first fault is the one named.
      {{"lookup", "-x", "-n", "99", "w", "d"}, NotTakenBy("-x", "lookup")},
      {{"lookup", "-n", "99", "-x", "w", "d"}, "-n needs a number from 0 to 20"},
  };
  for (const Refusal& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.outcome, ParseOutcome::BadUsage) << Joined(c.arguments);
    EXPECT_EQ(parsed.problem, c.problem) << Joined(c.arguments);
  }
}

struct Settling {
  std::vector<std::string> arguments;
  ParseOutcome outcome;
};

// Help and the version end the reading where they stand, before any fault
// that follows them; a fault before them is reported instead.
TEST(ToolCommandLine, HelpAndVersionSettleTheLineWhereTheyStand) {
  const Settling cases[] = {
      {{"-h"}, ParseOutcome::Help},
      {{"--help"}, ParseOutcome::Help},
      {{"--raw", "--help", "find"}, ParseOutcome::Help},
      {{"lookup", "--help"}, ParseOutcome::Help},
      {{"check", "d", "extra", "-h"}, ParseOutcome::Help},
      {{"lookup", "-h", "-n", "99"}, ParseOutcome::Help},
      {{"--version"}, ParseOutcome::Version},
      {{"--version", "lookup"}, ParseOutcome::Version},
      {{"--version", "--help"}, ParseOutcome::Version},
      {{"--help", "--version"}, ParseOutcome::Help},
      {{"lookup", "-x", "--help"}, ParseOutcome::BadUsage},
      {{"-x", "--version"}, ParseOutcome::BadUsage},
      {{"lookup", "--", "-h", "d"}, ParseOutcome::Run},
      {{"lookup", "-n", "-h", "w", "d"}, ParseOutcome::BadUsage},  // "-h" is -n's value
  };
  for (const Settling& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.outcome, c.outcome) << Joined(c.arguments) << " " << parsed.problem;
    if (c.outcome != ParseOutcome::BadUsage) {
      EXPECT_EQ(parsed.problem, "");
    }
  }
}

struct Operated {
  std::vector<std::string> arguments;
  std::vector<std::string> operands;
};

TEST(ToolCommandLine, DoubleDashEndsTheOptionsAndOnlyTheFirstIsTakenAway) {
  const Operated cases[] = {
      {{"lookup", "--", "-n", "d"}, {"-n", "d"}},         {{"lookup", "w", "--", "--", "d"}, {"w", "--", "d"}},
      {{"lookup", "--", "--help", "d"}, {"--help", "d"}}, {{"add", "--", "d", "-w", "--"}, {"d", "-w", "--"}},
      {{"lookup", "-", "d", "--"}, {"-", "d"}},           {{"delete", "d", "--", "--version"}, {"d", "--version"}},
      {{"lookup", "w", "-n", "2", "d"}, {"w", "d"}},  // options between operands
  };
  for (const Operated& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    ASSERT_EQ(parsed.outcome, ParseOutcome::Run) << Joined(c.arguments) << " " << parsed.problem;
    EXPECT_EQ(parsed.invocation.operands, c.operands) << Joined(c.arguments);
  }
}

TEST(ToolCommandLine, TheOptionsFillTheInvocation) {
  const ParsedCommandLine plain = Parse({"lookup", "w", "d"});
  ASSERT_EQ(plain.outcome, ParseOutcome::Run);
  EXPECT_EQ(plain.invocation.command, Command::Lookup);
  EXPECT_EQ(plain.invocation.count, 5);
  EXPECT_FALSE(plain.invocation.raw || plain.invocation.json || plain.invocation.discard);
  EXPECT_FALSE(plain.invocation.termsSource || plain.invocation.sourceKind || plain.invocation.reportPath);

  const ParsedCommandLine lookup = Parse({"lookup", "-n", "0", "--terms=-", "d1", "--raw", "d2"});
  ASSERT_EQ(lookup.outcome, ParseOutcome::Run) << lookup.problem;
  EXPECT_EQ(lookup.invocation.count, 0);
  EXPECT_EQ(lookup.invocation.termsSource, "-");
  EXPECT_TRUE(lookup.invocation.raw);
  EXPECT_EQ(lookup.invocation.operands, (std::vector<std::string>{"d1", "d2"}));

  const ParsedCommandLine import =
      Parse({"--raw", "import", "--version=0x300", "--block-size", "64", "--index-size", "100", "--input-encoding",
             "CP932", "--from=dictd", "--report", "r.txt", "d", "s.index"});
  ASSERT_EQ(import.outcome, ParseOutcome::Run) << import.problem;
  EXPECT_EQ(import.invocation.command, Command::Import);
  EXPECT_TRUE(import.invocation.raw);
  EXPECT_EQ(import.invocation.layout.version, 0x300);
  EXPECT_EQ(import.invocation.layout.blockSize, 64);
  EXPECT_EQ(import.invocation.layout.indexSize, 100);
  EXPECT_EQ(import.invocation.sourceEncoding, tsv::SourceEncoding::Cp932);
  EXPECT_EQ(import.invocation.sourceKind, SourceKind::Dictd);
  EXPECT_EQ(import.invocation.reportPath, "r.txt");

  const ParsedCommandLine create = Parse({"create", "d"});
  ASSERT_EQ(create.outcome, ParseOutcome::Run);
  EXPECT_FALSE(create.invocation.layout.version || create.invocation.layout.blockSize ||
               create.invocation.layout.indexSize);

  EXPECT_TRUE(Parse({"search", "--json", "t", "d"}).invocation.json);
  EXPECT_TRUE(Parse({"journal", "d", "--discard"}).invocation.discard);
  const ServeChoice serve =
      Parse({"serve", "--listen=[::1]:0", "--max-connections", "3", "--idle-timeout", "5", "--auth", "a", "d"})
          .invocation.serve;
  EXPECT_EQ(serve.address, "::1");
  EXPECT_EQ(serve.port, 0);
  EXPECT_EQ(serve.maxConnections, 3u);
  EXPECT_EQ(serve.idleTimeoutSeconds, 5u);
  EXPECT_EQ(serve.authPath, "a");
}

}  // namespace
}  // namespace quildo::tool
