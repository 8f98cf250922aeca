// The desktop program run as a process under a virtual X server, driven
// with real keys, while the notice of its full check names a damaged
// dictionary: the notice leaves the window usable, so that a look-up typed
// meanwhile answers, and stays until the user closes it. Skipped where
// xvfb-run or xdotool are not installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/build_paths.h"
#include "support/dict_image.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"

namespace quildo {
namespace {

// Waits for the notice, types a word into the main window and presses
// Enter, waits until the window has shown the look-up, moves to the result
// pane and presses Enter there, which opens the details of the line under
// the pane's cursor only when the look-up listed something; then ends the
// program with Ctrl+Q. Prints what it saw.
constexpr const char* kDriver = R"sh(
export QUILDO_TEST_ANSWER_BOXES=1
start_program
notice=$(find 'QUILDO辞書の点検')
[ -n "$notice" ] && echo "notice shown"
main=$(find '^QUILDO 2.2$')
xdotool windowfocus --sync "$main" type --delay 5 bank
xdotool key Return
wait_idle
# Tab, Tab: past the button to the pane, where the button shows details.
xdotool windowfocus --sync "$main" key Tab Tab Return
details=$(find '^詳細$')
if [ -n "$details" ]; then
  echo "details shown"
  xdotool windowfocus --sync "$details" key Return
fi
n=0
while xdotool search --onlyvisible --name '^詳細$' >/dev/null 2>&1 && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
xdotool search --onlyvisible --name 'QUILDO辞書の点検' >/dev/null 2>&1 && echo "notice still shown"
quit_program "$main"
)sh";

class WindowCheckProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CanDriveWindows()) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
  }

  // The sample, then a copy of the other sample whose block at index
  // position 2 begins with an entry length of 0xFFFF.
  void WriteSettings() {
    (void)test::WriteBlockDamagedCopy(test::SamplesDir() + "/english-japanese-extra.dic", damaged_);
    std::ofstream config(dir_.File("QUILDO.CFG"), std::ios::binary);
    config << "5\r\n0\r\n0 0 0 0\r\n" << test::SamplesDir() << "/english-japanese.dic\r\n" << damaged_ << "\r\n";
  }

  std::string Drive() { return test::RunWindowScript(dir_.path(), program_, kDriver); }

  test::TempDir dir_;
  std::string program_;
  const std::string damaged_ = dir_.File("damaged.dic");
};

TEST_F(WindowCheckProcess, ALookUpAnswersWhileTheNoticeOfADamagedDictionaryIsShown) {
  WriteSettings();
  const std::string out = Drive();
  EXPECT_NE(out.find("notice shown"), std::string::npos) << out;
  EXPECT_NE(out.find("details shown"), std::string::npos) << out;
  EXPECT_NE(out.find("notice still shown"), std::string::npos) << out;
  EXPECT_NE(out.find("non-modal message box QUILDO辞書の点検: "), std::string::npos) << out;
  EXPECT_NE(out.find(damaged_ + ": "), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quildo
