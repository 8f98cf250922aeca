// quildo-rc run as the build runs it: the names a script gives its ids reach
// the header, and a script that misuses them stops the build with the line.

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "tool_runner.h"

namespace quildo::test {
namespace {

// The header stays empty when the compiler fails.
struct Compiled {
  ToolRun run;
  std::string header;
};

// Runs quildo-rc on the script in a directory of its own. The header is read into memory before
// the function returns, as the directory object ends with it.
Compiled Compile(const std::string& script) {
  TempDir dir;
  WriteBytes(dir.File("a.rc"), script);
  Compiled c;
  c.run = RunProgram("quildo-rc", {dir.File("a.rc"), dir.File("a.h"), dir.File("a.cpp")});
  if (c.run.exitCode == 0) c.header = ReadBytes(dir.File("a.h"));
  return c;
}

// The script uses both names where a number belongs, so the run succeeds only if they are
// resolved. In the header each name gains a leading k.
TEST(ResourceCompiler, NamedIdsReachTheHeaderAndStandForTheirNumbers) {
  const Compiled c = Compile(
      "ID MainDialogId 100\nID OkId 1\n"
      "DIALOG MainDialogId 1 2 3 4 TITLEBAR \"t\"\n  PUSHBUTTON OkId 5 6 7 8 DEFAULT \"ok\"\nEND\n");
  ASSERT_EQ(c.run.exitCode, 0) << c.run.err;
  EXPECT_NE(c.header.find("inline constexpr std::uint16_t kMainDialogId = 100;\n"), std::string::npos);
  EXPECT_NE(c.header.find("inline constexpr std::uint16_t kOkId = 1;\n"), std::string::npos);
}

TEST(ResourceCompiler, MisusedIdsAreRefusedWithTheirLine) {
  const struct {
    std::string script;
    std::string problem;
  } cases[] = {
      {"MENU Later\nEND\nID Later 5\n", ":1: \"Later\" is no number and no id defined before"},
      {"ID Twice 1\nID Twice 2\n", ":2: the id Twice is defined twice"},
      {"ID Big 65536\n", ":1: an id is a number from 0 to 65535"},
      {"ID lower 1\n", ":1: an id is ID Name number"},
      {"ID \"Quoted\" 1\n", ":1: an id is ID Name number"},
  };
  for (const auto& c : cases) {
    const Compiled compiled = Compile(c.script);
    EXPECT_EQ(compiled.run.exitCode, 1) << c.script;
    EXPECT_NE(compiled.run.err.find(c.problem), std::string::npos) << c.script << compiled.run.err;
  }
}

}  // namespace
}  // namespace quildo::test
