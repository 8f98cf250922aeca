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

#include "dict/dictionary.h"
#include "dict/format.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace quildo {
namespace {

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Waits for the notice, types a word into the main window and presses
// Enter, moves to the result pane and presses Enter there, which opens the
// details of the line under the pane's cursor only when the look-up listed
// something; then ends the program with Ctrl+Q. Prints what it saw.
constexpr const char* kDriver = R"sh(
program=$1
# A window that does not come within the time ends the run.
find() { timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -1; }
# The X11 platform's D-Bus library keeps a buffer to the end, which the
# leak checker of sanitizer builds would count against the program.
echo leak:libdbus-1.so > "$program.lsan"
QUILDO_TEST_ANSWER_BOXES=1 LSAN_OPTIONS="suppressions=$program.lsan" "$program" > "$program.out" 2>&1 &
pid=$!
notice=$(find 'QUILDO辞書の点検')
[ -n "$notice" ] && echo "notice shown"
main=$(find '^QUILDO 2.2$')
xdotool windowfocus --sync "$main" type --delay 5 bank
xdotool key Return
sleep 1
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
xdotool windowfocus --sync "$main" key ctrl+q
n=0
while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
kill $pid 2>/dev/null
wait $pid
echo "exit $?"
cat "$program.out"
)sh";

class WindowCheckProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("xvfb-run") || !Installed("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
  }

  // The sample, then a copy of the other sample whose block at index
  // position 2 begins with an entry length of 0xFFFF.
  void WriteSettings() {
    const std::string sample = test::SamplesDir() + "/english-japanese-extra.dic";
    Dictionary dict;
    dict.Init(Text(sample));
    std::string bytes = test::ReadBytes(sample);
    const std::uint32_t at = format::BlockOffset(dict.IndexSize(), dict.BlockSize(), dict.IndexBlock(2));
    bytes[at] = bytes[at + 1] = '\xFF';
    test::WriteBytes(damaged_, bytes);
    std::ofstream config(dir_.File("QUILDO.CFG"), std::ios::binary);
    config << "5\r\n0\r\n0 0 0 0\r\n" << test::SamplesDir() << "/english-japanese.dic\r\n" << damaged_ << "\r\n";
  }

  std::string Drive() {
    const std::string script = dir_.File("drive.sh");
    std::ofstream(script, std::ios::binary) << kDriver;
    const std::string command = "timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' sh " + script + " " + program_ +
                                " > " + dir_.File("driver.out") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return test::ReadBytes(dir_.File("driver.out"));
  }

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
