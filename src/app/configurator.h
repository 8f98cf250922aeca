#pragma once

// Starting the configurator program: ganvix12 beside the program, with the
// configuration file's path and the window's position and size, then
// waiting for it to end.

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

namespace quildo::app {

inline constexpr std::string_view kConfiguratorName = "ganvix12";
// Between the window's box and the dictionary names that the configurator
// is to start with.
inline constexpr std::string_view kConfiguratorNamesMark = "--";
inline constexpr std::string_view kConfiguratorWriteOption = "--write";
inline constexpr std::string_view kConfiguratorIncrementalOption = "--incremental";

// The window's position and size, PM-style (signed, origin at the bottom left).
struct WindowBox {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The configurator's argument vector: its path, the configuration file's
// path, then x, y, width and height as signed decimal text. When the
// running program's dictionaries came from the command line, "--" and those
// names follow, so that the configurator starts with them for the user to
// save (the file's names are not the ones in use then).
std::vector<std::string> ConfiguratorArguments(const Settings& settings, const WindowBox& box);

// The configurator's writer, ganvix12 --write, for a new list: the
// configuration file's path, no window box, incremental search on (what a
// desktop user expects of a first start), and the names.
std::vector<std::string> ConfiguratorWriteArguments(const Settings& settings, const std::vector<std::string>& names);

// Runs ganvix12 --write with those names and waits for it: its exit code
// (0 when the file was written), or -1 when it could not be started or did
// not end by itself; its messages go to this program's standard error.
int WriteConfigWithConfigurator(const Settings& settings, const std::vector<std::string>& names);

// One configurator program at a time, which another thread can end: the
// window ends it when it quits, so that no configurator outlives it.
class ConfiguratorRun {
 public:
  // Runs the configurator directly, without a shell (blanks or shell
  // characters in the program's folder change nothing), and waits for it.
  // 0, or the errno of a start that failed (ECANCELED after Stop); the
  // program's own exit code is not looked at.
  int Run(const Settings& settings, const WindowBox& box);

  // Ends the running configurator, if any: SIGTERM, and SIGKILL when it is
  // still there after a short grace. Later runs do not start.
  void Stop();

 private:
  std::mutex mutex_;
  // The running program; it is not reaped while this names it, so the
  // number cannot pass to another process before Stop signals it.
  pid_t pid_ = 0;
  bool stopped_ = false;
};

}  // namespace quildo::app
