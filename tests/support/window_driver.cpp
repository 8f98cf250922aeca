#include "support/window_driver.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace quildo::test {

namespace {

constexpr const char* kScriptHead = R"sh(
program=$1
waiter=$2
find() { timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -1; }
start_program() {
  echo leak:libdbus-1.so > "$program.lsan"
  LSAN_OPTIONS="suppressions=$program.lsan" "$program" "$@" > "$program.out" 2>&1 &
  pid=$!
}
wait_idle() { "$waiter" $pid; }
quit_program() {
  xdotool windowfocus --sync "$1" key ctrl+q
  n=0
  while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
  kill $pid 2>/dev/null
  wait $pid
  echo "exit $?"
  cat "$program.out"
}
)sh";

}  // namespace

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

bool CanDriveWindows() { return Installed("xvfb-run") && Installed("xdotool"); }

std::string RunWindowScript(const std::string& scratch, const std::string& program, const std::string& script) {
  const std::string path = scratch + "/drive.sh";
  const std::string out = scratch + "/drive.out";
  std::ofstream(path, std::ios::binary) << kScriptHead << script;
  const std::string command = "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' sh " + path + " " + program + " " +
                              BinDir() + "/wait-for-input > " + out + " 2>&1";
  const int status = std::system(command.c_str());
  std::string printed = ReadBytes(out);
  if (status != 0) printed += "\nthe driver ended with status " + std::to_string(status) + "\n";
  return printed;
}

}  // namespace quildo::test
