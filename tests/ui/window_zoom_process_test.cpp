// The desktop program run as a process under a virtual X server, driven
// with real keys: Ctrl+plus zooms the window's font and the preferences
// file keeps the zoom for the next start, which zooms on from it; a window
// made taller lists more than DispItems entries. The pane's text is read
// through the clipboard. Skipped where xvfb-run or xdotool are not
// installed, the pane's case where xclip is not.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dict/builder.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"

namespace quildo {
namespace {

// The user's configuration folder lies in the scratch folder.
constexpr const char* kZoomDriver = R"sh(
export XDG_CONFIG_HOME="$(dirname "$program")/config" QUILDO_TEST_ANSWER_BOXES=1
start_program
main=$(find '^QUILDO 2.2$')
xdotool windowfocus --sync "$main" key ctrl+plus
wait_idle
quit_program "$main"
)sh";

// Looks "w" up, reads the number of the pane's lines, makes the window
// taller and reads them again.
constexpr const char* kTallerDriver = R"sh(
export XDG_CONFIG_HOME="$(dirname "$program")/config" QUILDO_TEST_ANSWER_BOXES=1
start_program
main=$(find '^QUILDO 2.2$')
lines() {
  xdotool mousemove --window "$main" 100 130 click 1 key ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard | grep -c '^ w'
}
xdotool windowfocus --sync "$main" type --delay 5 w
wait_idle
echo "before: $(lines)"
xdotool windowsize --sync "$main" 500 700
sleep 0.3
wait_idle
echo "after: $(lines)"
quit_program "$main"
)sh";

class WindowZoomProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CanDriveWindows()) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
    std::vector<BuildEntry> entries;
    for (int i = 0; i < 120; ++i) {
      char word[8];
      std::snprintf(word, sizeof word, "w%03d", i);
      entries.push_back({Text(word), Text("meaning"), Text()});
    }
    const BuildResult built = BuildDictionary(entries, BuildOptions());
    test::WriteBytes(dir_.File("words.dic"), std::string(built.Bytes.begin(), built.Bytes.end()));
    // DispItems 5, looked up as the field changes.
    test::WriteBytes(dir_.File("QUILDO.CFG"), "5\r\n1\r\n0 0 0 0\r\n" + dir_.File("words.dic") + "\r\n");
    std::filesystem::create_directories(dir_.File("config/quildo"));
  }

  std::string Preferences() const { return test::ReadBytes(prefs_); }

  test::TempDir dir_;
  std::string program_;
  const std::string prefs_ = dir_.File("config/quildo/preferences");
};

// A malformed zoom is named on standard error and the default size holds;
// the zoom of the first start is where the second one starts from.
TEST_F(WindowZoomProcess, CtrlPlusZoomsAndTheNextStartKeepsTheSize) {
  test::WriteBytes(prefs_, "zoom=big\n");
  const std::string first = test::RunWindowScript(dir_.path(), program_, kZoomDriver);
  EXPECT_NE(first.find("exit 0"), std::string::npos) << first;
  EXPECT_NE(first.find("preferences:1: value not a whole number of points, default used: zoom=big"), std::string::npos)
      << first;
  EXPECT_NE(Preferences().find("\nzoom=1\n"), std::string::npos) << Preferences() << first;
  const std::string second = test::RunWindowScript(dir_.path(), program_, kZoomDriver);
  EXPECT_NE(second.find("exit 0"), std::string::npos) << second;
  EXPECT_NE(Preferences().find("\nzoom=2\n"), std::string::npos) << Preferences() << second;
}

TEST_F(WindowZoomProcess, ATallerWindowListsMoreThanDispItems) {
  if (!test::Installed("xclip")) GTEST_SKIP() << "xclip is needed";
  const std::string out = test::RunWindowScript(dir_.path(), program_, kTallerDriver);
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
  EXPECT_NE(out.find("before: 5\n"), std::string::npos) << out;
  const std::size_t after = out.find("after: ");
  ASSERT_NE(after, std::string::npos) << out;
  EXPECT_GT(std::stoi(out.substr(after + 7)), 20) << out;
}

}  // namespace
}  // namespace quildo
