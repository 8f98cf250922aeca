// The configurator's command: its path beside the program and its
// arguments, signed PM-style numbers included; and ending it from another
// thread.

#include "app/configurator.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace quildo::app {
namespace {

TEST(Configurator, ArgumentsAreThePathsAndTheSignedBox) {
  test::TempDir home;
  test::WriteBytes(home.File("QUILDO.CFG"), "");
  Settings settings;
  settings.HomeDir = Text(home.path() + "/");
  const std::vector<std::string> arguments = ConfiguratorArguments(settings, {-4, 10, 400, 300});
  EXPECT_EQ(arguments, (std::vector<std::string>{home.path() + "/ganvix12", home.path() + "/QUILDO.CFG", "-4", "10",
                                                 "400", "300"}));
}

// The file's names are not the ones in use when the command line gave them:
// the configurator gets these, blanks and marks as they stand.
TEST(Configurator, NamesFromTheCommandLineFollowTheBox) {
  Settings settings;
  const std::vector<std::string_view> words = {"/C", "/tmp/my dicts/main.dic", "!extra.dic"};
  ParseCommandLine(settings, words, "/opt/q/quildo");
  const std::vector<std::string> arguments = ConfiguratorArguments(settings, {1, 2, 3, 4});
  ASSERT_EQ(arguments.size(), 9u);
  EXPECT_EQ(arguments[0], "/opt/q/ganvix12");
  EXPECT_EQ(arguments[1], ConfigFilePath(settings));
  EXPECT_EQ(std::vector<std::string>(arguments.begin() + 6, arguments.end()),
            (std::vector<std::string>{"--", "/tmp/my dicts/main.dic", "!extra.dic"}));

  settings.LexFromCommandLine = false;  // names from the file
  EXPECT_EQ(ConfiguratorArguments(settings, {1, 2, 3, 4}).size(), 6u);
}

TEST(Configurator, AMissingProgramIsReported) {
  Settings settings;
  settings.HomeDir = Text("/nonexistent/");
  ConfiguratorRun run;
  EXPECT_NE(run.Run(settings, {}), 0);
}

// A configurator that would run for a minute ends at once when stopped, and
// none starts after the stop.
TEST(Configurator, StopEndsTheRunningProgram) {
  test::TempDir home;
  const std::string script = home.File("ganvix12");
  test::WriteBytes(script, "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  Settings settings;
  settings.HomeDir = Text(home.path() + "/");
  ConfiguratorRun run;
  int result = -1;
  const auto start = std::chrono::steady_clock::now();
  std::thread waiter([&] { result = run.Run(settings, {}); });
  while (test::ReadBytes(home.File("pid")).empty() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string pidText = test::ReadBytes(home.File("pid"));
  run.Stop();
  waiter.join();
  ASSERT_FALSE(pidText.empty());
  const pid_t pid = std::stoi(pidText);
  EXPECT_EQ(result, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(kill(pid, 0), 0);  // gone and reaped

  std::filesystem::remove(home.File("pid"));
  EXPECT_EQ(run.Run(settings, {}), ECANCELED);
  EXPECT_FALSE(std::filesystem::exists(home.File("pid")));
}

}  // namespace
}  // namespace quildo::app
