#include "app/configurator.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace quildo::app {

std::vector<std::string> ConfiguratorArguments(const Settings& settings, const WindowBox& box) {
  return {settings.HomeDir.str() + std::string(kConfiguratorName), ConfigFilePath(settings), std::to_string(box.X),
          std::to_string(box.Y), std::to_string(box.Width), std::to_string(box.Height)};
}

int RunConfiguratorProgram(const Settings& settings, const WindowBox& box) {
  const std::vector<std::string> arguments = ConfiguratorArguments(settings, box);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) return error;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace quildo::app
