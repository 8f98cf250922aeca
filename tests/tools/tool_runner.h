#pragma once

// quildo-tool run as a program: its exit code and what it wrote.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quildo::test {

// Where a started program's standard streams go: the names of files, those
// it writes made anew.
struct SpawnStreams {
  std::string In = "/dev/null";
  std::string Out = "/dev/null";
  std::string Err = "/dev/null";
};

// Starts program with arguments and the streams, with the signal
// dispositions a shell gives it, not with whatever the test process
// ignores; -1 when it cannot be started.
pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, const SpawnStreams& streams);

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  bool timedOut = false;        // killed at the end of its time
  bool waitedForInput = false;  // killed once it waited for input
};

// Runs the built quildo-tool with arguments; input, when given, is its
// standard input, which is otherwise empty.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::optional<std::string>& input = std::nullopt);

// The same for another program of the build, by its name.
ToolRun RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                   const std::optional<std::string>& input = std::nullopt);

// Runs the program file at path with arguments and no input; one that has
// not ended within limit is killed.
ToolRun RunProgramFile(const std::string& path, const std::vector<std::string>& arguments,
                       std::chrono::milliseconds limit);

// The same with input as its standard input.
ToolRun RunProgramFileWithInput(const std::string& path, const std::vector<std::string>& arguments,
                                const std::string& input, std::chrono::milliseconds limit);

// The same, but a program that comes to wait for input with nothing left to
// do (WaitsForInput) is killed then; limit only guards against a hang.
ToolRun RunProgramFileUntilWaiting(const std::string& path, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds limit);

// Whether text is a single line ending with LF.
bool IsOneLine(const std::string& text);

}  // namespace quildo::test
