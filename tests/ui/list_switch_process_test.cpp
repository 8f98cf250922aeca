// The desktop program run as a process under a virtual X server: its menu
// item 設定 → 初期設定 starts the configurator beside it (here a script
// that saves a list as the configurator would), and the window takes up the
// saved list at once, with the field's word looked up again; a list that
// cannot be opened keeps the set in use and says why. The pane's text is
// read through the clipboard. Skipped where xvfb-run, xdotool or xclip are
// not installed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"

namespace quildo {
namespace {

// Types a word that only the extra sample holds, reads the pane, chooses
// 設定 → 初期設定 with the mouse (the menu bar's second title, its second
// item), waits for the configurator to end and the window to settle, and
// reads the pane again.
constexpr const char* kDriver = R"sh(
export QUILDO_TEST_ANSWER_BOXES=1
start_program
main=$(find '^QUILDO 2.2$')
pane() {
  xdotool mousemove --window "$main" 100 130 click 1 key ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard | head -1
}
xdotool windowfocus --sync "$main" type --delay 5 algorithm
wait_idle
echo "before: $(pane)"
xdotool mousemove --window "$main" 84 10 click 1
sleep 0.3
xdotool mousemove --window "$main" 100 54 click 1
n=0
while [ ! -e "$(dirname "$program")/configured" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
sleep 0.3
wait_idle
echo "after: $(pane)"
quit_program "$main"
)sh";

class ListSwitchProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CanDriveWindows() || std::system("command -v xclip >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "xvfb-run, xdotool and xclip are needed";
    }
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
    test::WriteBytes(dir_.File("QUILDO.CFG"), List(test::SamplesDir() + "/english-japanese.dic"));
  }

  static std::string List(const std::string& name) { return "5\r\n1\r\n0 0 0 0\r\n" + name + "\r\n"; }

  // In the configurator's place: saves the list to the file it is given.
  std::string DriveSaving(const std::string& list) {
    test::WriteBytes(dir_.File("saved.cfg"), list);
    const std::string configurator = dir_.File("ganvix12");
    test::WriteBytes(configurator, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\ncp saved.cfg \"$1\"\ntouch configured\n");
    EXPECT_EQ(::chmod(configurator.c_str(), 0755), 0);
    return test::RunWindowScript(dir_.path(), program_, kDriver);
  }

  test::TempDir dir_;
  std::string program_;
};

TEST_F(ListSwitchProcess, TheSavedListIsOpenedAtOnceAndTheFieldLookedUpAgain) {
  const std::string out = DriveSaving(List(test::SamplesDir() + "/english-japanese-extra.dic"));
  // The first list has no algorithm (the pane may still be showing a list
  // of the word's first letters when it is read).
  EXPECT_NE(out.find("before: "), std::string::npos) << out;
  EXPECT_EQ(out.find("before: *algorithm"), std::string::npos) << out;
  EXPECT_NE(out.find("after: *algorithm "), std::string::npos) << out;
  EXPECT_EQ(out.find("message box "), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

TEST_F(ListSwitchProcess, AListThatCannotBeOpenedKeepsTheSetInUseAndSaysWhy) {
  const std::string missing = dir_.File("gone.dic");
  const std::string out = DriveSaving(List(test::SamplesDir() + "/english-japanese-extra.dic\r\n" + missing));
  EXPECT_NE(out.find("after: "), std::string::npos) << out;
  EXPECT_EQ(out.find("after: *algorithm"), std::string::npos) << out;
  EXPECT_NE(out.find("message box 初期設定: 保存された辞書を開けないので、今までの辞書で続けます " + missing + ": "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quildo
