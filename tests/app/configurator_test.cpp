// The configurator's command: its path beside the program and its
// arguments, signed PM-style numbers included.

#include <gtest/gtest.h>

#include "app/configurator.h"

namespace quildo::app {
namespace {

TEST(Configurator, ArgumentsAreThePathsAndTheSignedBox) {
  Settings settings;
  settings.HomeDir = Text("/opt/my quildo/");
  const std::vector<std::string> arguments = ConfiguratorArguments(settings, {-4, 10, 400, 300});
  EXPECT_EQ(arguments, (std::vector<std::string>{"/opt/my quildo/ganvix12", "/opt/my quildo/QUILDO.CFG", "-4", "10",
                                                 "400", "300"}));
}

TEST(Configurator, AMissingProgramIsReported) {
  Settings settings;
  settings.HomeDir = Text("/nonexistent/");
  EXPECT_NE(RunConfiguratorProgram(settings, {}), 0);
}

}  // namespace
}  // namespace quildo::app
