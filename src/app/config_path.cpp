#include "app/config_path.h"

#include "app/settings.h"
#include "os/environment.h"
#include "os/paths.h"

namespace quildo::app {
namespace {

constexpr const char* kConfigHomeVariable = "XDG_CONFIG_HOME";
constexpr std::string_view kDefaultConfigHome = "/.config";  // below the home folder
constexpr const char* kCacheHomeVariable = "XDG_CACHE_HOME";
constexpr std::string_view kDefaultCacheHome = "/.cache";

std::string PortableConfigFilePath(const Settings& settings) {
  return settings.HomeDir.str() + std::string(kConfigFileName);
}

std::string XdgFolder(const char* variable, std::string_view belowHome) {
  const std::string folder = os::EnvironmentValue(variable);
  // Relative paths are to be ignored, as the XDG base directory rules say.
  if (!folder.empty() && folder.front() == '/') return folder;
  const std::string home = os::HomeFolder();
  if (home.empty()) return {};
  return home + std::string(belowHome);
}

std::string UserConfigHome() { return XdgFolder(kConfigHomeVariable, kDefaultConfigHome); }

}  // namespace

std::string UserConfigFilePath() {
  std::string folder = UserConfigHome();
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + std::string(kUserConfigFolderName) + "/" + std::string(kConfigFileName);
}

std::string FoldedCacheFolder() {
  std::string folder = XdgFolder(kCacheHomeVariable, kDefaultCacheHome);
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + std::string(kUserConfigFolderName);
}

std::string ConfigFilePath(const Settings& settings) {
  std::string portable = PortableConfigFilePath(settings);
  if (os::EntryExists(portable)) return portable;
  std::string user = UserConfigFilePath();
  return user.empty() ? portable : user;
}

}  // namespace quildo::app
