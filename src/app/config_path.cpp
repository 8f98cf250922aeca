#include "app/config_path.h"

#include "app/preferences.h"
#include "app/settings.h"
#include "os/environment.h"
#include "os/paths.h"

namespace quildo::app {
namespace {

constexpr const char* kConfigHomeVariable = "XDG_CONFIG_HOME";
constexpr std::string_view kDefaultConfigHome = "/.config";  // below the home folder
constexpr const char* kCacheHomeVariable = "XDG_CACHE_HOME";
constexpr std::string_view kDefaultCacheHome = "/.cache";
constexpr const char* kStateHomeVariable = "XDG_STATE_HOME";
constexpr std::string_view kDefaultStateHome = "/.local/state";

// Joined without a separator, so HomeDir has to end in '/' itself.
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

// QUILDO's own folder below an XDG base folder; empty when none is known.
std::string OwnFolder(const char* variable, std::string_view belowHome) {
  std::string folder = XdgFolder(variable, belowHome);
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + std::string(kUserConfigFolderName);
}

std::string UserConfigFolderFile(std::string_view name) {
  const std::string folder = OwnFolder(kConfigHomeVariable, kDefaultConfigHome);
  return folder.empty() ? folder : folder + "/" + std::string(name);
}

}  // namespace

std::string UserConfigFilePath() { return UserConfigFolderFile(kConfigFileName); }

std::string UserPreferencesFilePath() { return UserConfigFolderFile(kPreferencesFileName); }

std::string FoldedCacheFolder() { return OwnFolder(kCacheHomeVariable, kDefaultCacheHome); }

std::string UserStateFolder() { return OwnFolder(kStateHomeVariable, kDefaultStateHome); }

std::string ConfigFilePath(const Settings& settings) {
  std::string portable = PortableConfigFilePath(settings);
  if (os::EntryExists(portable)) return portable;
  std::string user = UserConfigFilePath();
  return user.empty() ? portable : user;
}

}  // namespace quildo::app
