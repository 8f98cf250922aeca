#pragma once

// The desktop program as a test runs it with a session bus: a copy in the
// test's own folder beside a settings file that names the sample
// dictionary, driven by a script under a virtual X server (window_driver.h)
// that starts a bus for the script alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"

namespace quildo::test {

// The bus, gone when the script ends, and again(): a later start of the
// program, which tells its exit code.
inline constexpr const char* kPrivateSessionBus = R"sh(
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | head -1)
export DBUS_SESSION_BUS_ADDRESS
trap 'kill $(echo "$bus" | tail -1)' EXIT
again() { LSAN_OPTIONS="suppressions=$program.lsan" "$program" "$@"; echo "again exit $?"; }
)sh";

class SessionWindowTest : public ::testing::Test {
 protected:
  // needed: the programs the scripts call, the test skipped without one;
  // setUp: the fixture's own lines, run after the bus is up.
  SessionWindowTest(std::vector<std::string> needed, std::string setUp)
      : needed_(std::move(needed)), setUp_(std::move(setUp)) {}

  void SetUp() override {
    for (const std::string& program : needed_) {
      if (!Installed(program)) GTEST_SKIP() << program << " is needed";
    }
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(BinDir() + "/quildo", program_);
    std::ofstream(dir_.File("QUILDO.CFG"), std::ios::binary) << "5\r\n0\r\n0 0 0 0\r\n"
                                                             << SamplesDir() << "/english-japanese.dic\r\n";
  }

  std::string Drive(const std::string& script) {
    return RunWindowScript(dir_.path(), program_, std::string(kPrivateSessionBus) + setUp_ + script);
  }

  TempDir dir_;
  std::string program_;

 private:
  std::vector<std::string> needed_;
  std::string setUp_;
};

}  // namespace quildo::test
