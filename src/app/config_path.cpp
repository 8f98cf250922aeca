#include "app/config_path.h"

#include "app/preferences.h"
#include "app/settings.h"
#include "os/environment.h"
#include "os/paths.h"

namespace quildo::app {
namespace {

constexpr const char* kConfigHomeVariable = "XDG_CONFIG_HOME";
constexpr std::string_view kDefaultConfigHome = "/.config";  // below the home folder

std::string PortableConfigFilePath(const Settings& settings) {
  return settings.HomeDir.str() + std::string(kConfigFileName);
}

std::string UserConfigHome() {
  const std::string configHome = os::EnvironmentValue(kConfigHomeVariable);
  // Relative paths are to be ignored, as the XDG base directory rules say.
  if (!configHome.empty() && configHome.front() == '/') return configHome;
  const std::string home = os::HomeFolder();
  if (home.empty()) return {};
  return home + std::string(kDefaultConfigHome);
}

std::string UserConfigFolderFile(std::string_view name) {
  std::string folder = UserConfigHome();
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + std::string(kUserConfigFolderName) + "/" + std::string(name);
}

}  // namespace

std::string UserConfigFilePath() { return UserConfigFolderFile(kConfigFileName); }

std::string UserPreferencesFilePath() { return UserConfigFolderFile(kPreferencesFileName); }

std::string ConfigFilePath(const Settings& settings) {
  std::string portable = PortableConfigFilePath(settings);
  if (os::EntryExists(portable)) return portable;
  std::string user = UserConfigFilePath();
  return user.empty() ? portable : user;
}

}  // namespace quildo::app
