#include "tool_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include <gtest/gtest.h>

#include "support/build_paths.h"
#include "support/process_state.h"
#include "support/temp_dir.h"

extern char** environ;

namespace quildo::test {

namespace {

// How long a run may take and whether it ends once the program waits for
// input; a run without a limit is waited for to its end.
struct RunEnd {
  std::optional<std::chrono::milliseconds> limit;
  bool onceWaiting = false;
};

// Kills pid, sets the flag that tells why and returns its exit status.
int KillAndReap(pid_t pid, bool& reason) {
  int status = 0;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  reason = true;
  return status;
}

// The exit status of pid, which is killed past the limit or, when end asks
// for it, once it waits for input.
int WaitFor(pid_t pid, const RunEnd& end, ToolRun& run) {
  int status = 0;
  if (!end.limit) {
    waitpid(pid, &status, 0);
    return status;
  }
  const auto deadline = std::chrono::steady_clock::now() + *end.limit;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (end.onceWaiting && WaitsForInput(pid)) return KillAndReap(pid, run.waitedForInput);
    if (std::chrono::steady_clock::now() > deadline) return KillAndReap(pid, run.timedOut);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return status;
}

ToolRun Run(const std::string& program, const std::vector<std::string>& arguments,
            const std::optional<std::string>& input, const RunEnd& end) {
  TempDir dir;
  const std::string inPath = input ? dir.File("in") : "/dev/null";
  if (input) WriteBytes(inPath, *input);
  const std::string outPath = dir.File("out");
  const std::string errPath = dir.File("err");
  ToolRun run;
  const pid_t pid = SpawnProgram(program, arguments, {inPath, outPath, errPath});
  if (pid < 0) {
    ADD_FAILURE() << "cannot start " << program;
    return run;
  }
  const int status = WaitFor(pid, end, run);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadBytes(outPath);
  run.err = ReadBytes(errPath);
  return run;
}

}  // namespace

pid_t SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, const SpawnStreams& streams) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, streams.In.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, streams.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, streams.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? pid : -1;
}

ToolRun RunTool(const std::vector<std::string>& arguments, const std::optional<std::string>& input) {
  return RunProgram("quildo-tool", arguments, input);
}

ToolRun RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                   const std::optional<std::string>& input) {
  return Run(BinDir() + "/" + name, arguments, input, {});
}

ToolRun RunProgramFile(const std::string& path, const std::vector<std::string>& arguments,
                       std::chrono::milliseconds limit) {
  return Run(path, arguments, std::nullopt, {limit});
}

ToolRun RunProgramFileWithInput(const std::string& path, const std::vector<std::string>& arguments,
                                const std::string& input, std::chrono::milliseconds limit) {
  return Run(path, arguments, input, {limit});
}

ToolRun RunProgramFileUntilWaiting(const std::string& path, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds limit) {
  return Run(path, arguments, std::nullopt, {limit, true});
}

bool IsOneLine(const std::string& text) {
  // "a\n" passes, since the first LF is at 1 and the size is 2; "a\nb\n" fails, 1 against 3. A
  // lone LF passes too.
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

}  // namespace quildo::test
