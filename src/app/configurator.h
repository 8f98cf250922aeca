#pragma once

// Starting the configurator program: ganvix12 beside the program, with the
// configuration file's path and the window's position and size, then
// waiting for it to end.

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"

namespace quildo::app {

inline constexpr std::string_view kConfiguratorName = "ganvix12";

// The window's position and size, PM-style (signed, origin at the bottom left).
struct WindowBox {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// The configurator's argument vector: its path, the configuration file's
// path, then x, y, width and height as signed decimal text.
std::vector<std::string> ConfiguratorArguments(const Settings& settings, const WindowBox& box);

// Runs the configurator directly, without a shell (blanks or shell
// characters in the program's folder change nothing), and waits for it.
// 0, or the errno of a start that failed; the program's own exit code is
// not looked at.
int RunConfiguratorProgram(const Settings& settings, const WindowBox& box);

}  // namespace quildo::app
