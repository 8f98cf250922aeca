// --help and --version of the three programs, run as a user runs them: each
// answers on the terminal and ends, and none opens a window.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/project_version.h"
#include "tool_runner.h"

namespace quildo {
namespace {

using test::RunProgram;
using test::ToolRun;

const std::vector<std::string> kPrograms = {"quildo", "quildo-tool", "ganvix12"};

// A program that starts its window after all fails at once on a platform
// that does not exist, rather than waiting for a user.
class TerminalAnswers : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QT_QPA_PLATFORM", "no-such-platform", 1); }
};

TEST_F(TerminalAnswers, VersionIsTheProjectsOnOneLine) {
  for (const std::string& program : kPrograms) {
    const ToolRun r = RunProgram(program, {"--version"});
    EXPECT_EQ(r.exitCode, 0) << program << r.err;
    EXPECT_EQ(r.out, program + " " + std::string(app::kProjectVersion) + "\n");
    EXPECT_EQ(r.err, "") << program;
  }
}

TEST_F(TerminalAnswers, HelpNamesTheProgramAndItsUsage) {
  for (const std::string& program : kPrograms) {
    const ToolRun r = RunProgram(program, {"--help"});
    EXPECT_EQ(r.exitCode, 0) << program << r.err;
    EXPECT_TRUE(r.out.starts_with(program + ": ")) << r.out;
    EXPECT_NE(r.out.find("Usage: " + program + " "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "") << program;
  }
}

// The short option that terminal users try first.
TEST_F(TerminalAnswers, QuildoTakesDashHForHelp) {
  const ToolRun help = RunProgram("quildo", {"--help"});
  const ToolRun h = RunProgram("quildo", {"-h"});
  EXPECT_EQ(h.exitCode, 0) << h.err;
  EXPECT_EQ(h.out, help.out);
  EXPECT_NE(h.out.find("--desktop"), std::string::npos) << h.out;
  EXPECT_EQ(h.err, "");
}

// For quildo every other command line names dictionaries: it goes on to
// its window, which cannot start here.
TEST_F(TerminalAnswers, QuildoAnswersOnlyWhenItIsTheWholeCommandLine) {
  for (const std::vector<std::string>& names :
       std::vector<std::vector<std::string>>{{"--help", "b.dic"}, {"a.dic", "--version"}, {"/C", "--help"}}) {
    const ToolRun r = RunProgram("quildo", names);
    EXPECT_NE(r.exitCode, 0) << testing::PrintToString(names);
    EXPECT_EQ(r.out, "") << testing::PrintToString(names);
  }
}

}  // namespace
}  // namespace quildo
