// Where the configuration file is looked for: beside the program when it is
// there, else in the user's configuration folder.

#include "app/config_path.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace quildo::app {
namespace {

using test::ScopedVariable;

class ConfigPath : public testing::Test {
 protected:
  // The closing slash is part of HomeDir, just as ParseCommandLine leaves it.
  ConfigPath() { settings_.HomeDir.Assign(program_.path() + "/"); }

  test::TempDir program_;  // the program's folder
  test::TempDir user_;     // the user's configuration folder
  // Has to follow user_, whose path it reads while the members are built in order of declaration.
  // Being destroyed in reverse order, it restores the variable before the folder goes.
  ScopedVariable configHome_{"XDG_CONFIG_HOME", user_.path()};
  Settings settings_;
};

TEST_F(ConfigPath, TheUsersFolderWhenNoneIsBesideTheProgram) {
  EXPECT_EQ(ConfigFilePath(settings_), user_.path() + "/quildo/QUILDO.CFG");
  EXPECT_EQ(UserConfigFilePath(), user_.path() + "/quildo/QUILDO.CFG");
}

TEST_F(ConfigPath, BesideTheProgramWhenAFileOfThatNameIsThere) {
  test::WriteBytes(program_.File("QUILDO.CFG"), "");
  std::filesystem::create_directory(user_.File("quildo"));
  test::WriteBytes(user_.File("quildo/QUILDO.CFG"), "");
  EXPECT_EQ(ConfigFilePath(settings_), program_.path() + "/QUILDO.CFG");
}

TEST_F(ConfigPath, HomeDotConfigWhenXdgConfigHomeIsUnsetEmptyOrRelative) {
  const ScopedVariable home("HOME", "/home/someone");
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("rel/dir")}) {
    SCOPED_TRACE(value.value_or("(unset)"));
    // Set afresh in each pass and put back to the fixture's folder at its end, so one value cannot
    // leak into the next.
    const ScopedVariable configHome("XDG_CONFIG_HOME", value);
    EXPECT_EQ(ConfigFilePath(settings_), "/home/someone/.config/quildo/QUILDO.CFG");
  }
  const ScopedVariable slash("XDG_CONFIG_HOME", "/etc/xdg-user/");
  // The value's own closing slash is not doubled in the result.
  EXPECT_EQ(ConfigFilePath(settings_), "/etc/xdg-user/quildo/QUILDO.CFG");
}

TEST_F(ConfigPath, LoadAndReloadReadTheUsersFile) {
  std::filesystem::create_directory(user_.File("quildo"));
  test::WriteBytes(user_.File("quildo/QUILDO.CFG"), "9\r\n1\r\n1 2 3 4\r\nuser.dic\r\n");
  LoadConfig(settings_);
  EXPECT_TRUE(settings_.ConfigLoaded);
  EXPECT_EQ(settings_.DispItems, 9);
  EXPECT_EQ(settings_.LexFile(1).str(), "user.dic");

  test::WriteBytes(user_.File("quildo/QUILDO.CFG"), "11\r\n0\r\n");
  ReloadConfig(settings_);
  EXPECT_EQ(settings_.DispItems, 11);

  // A file beside the program wins, even an empty one.
  test::WriteBytes(program_.File("QUILDO.CFG"), "");
  // A fresh object holds nothing from the loads above, so the 0 below shows that the empty file
  // was read, not the user's file with its 11, nor no file at all, which would leave 5.
  Settings portable;
  portable.HomeDir = settings_.HomeDir;
  LoadConfig(portable);
  EXPECT_TRUE(portable.ConfigLoaded);
  EXPECT_EQ(portable.DispItems, 0);
  EXPECT_EQ(portable.LexCount, 0);
}

TEST_F(ConfigPath, NeitherFileIsNoConfiguration) {
  LoadConfig(settings_);
  EXPECT_FALSE(settings_.ConfigLoaded);
  EXPECT_FALSE(settings_.ConfigTooLarge);
}

}  // namespace
}  // namespace quildo::app
