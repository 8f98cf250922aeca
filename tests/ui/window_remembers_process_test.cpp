// The desktop program run twice as a process under a virtual X server with
// one state folder: what the first run left (place, size, search mode, the
// last searches, a favourite) is there in the second, unless the
// configurator saved other values in between; the favourites' export is
// read by quildo-tool import. Skipped where xvfb-run or xdotool is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/build_paths.h"
#include "support/temp_dir.h"
#include "support/window_driver.h"

namespace quildo {
namespace {

constexpr const char* kHead = R"sh(
dir=$(dirname "$program")
export HOME="$dir" XDG_STATE_HOME="$dir/state" XDG_CONFIG_HOME="$dir/config" QUILDO_TEST_ANSWER_BOXES=1
geometry() { xdotool getwindowgeometry "$1" | tr -s ' \n' ' '; echo; }
pane() {
  xdotool mousemove --window "$main" 100 150 click 1 key ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard | head -1
}
)sh";

// Turns typing's look-ups on in 設定 → 検索モード, moves and sizes the
// window, looks two words up and marks the second as a favourite.
constexpr const char* kFirstRun = R"sh(
start_program
main=$(find '^QUILDO 2.2$')
xdotool mousemove --window "$main" 84 10 click 1 sleep 0.4 mousemove --window "$main" 100 32 click 1
settings=$(find '^検索設定$')
xdotool mousemove --window "$settings" 22 61 click 1 sleep 0.2 mousemove --window "$settings" 112 119 click 1
xdotool windowmove "$main" 300 250 windowsize "$main" 520 380
sleep 0.5
echo "first: $(geometry "$main")"
xdotool windowfocus --sync "$main" type --delay 5 able
xdotool key Return key Escape type --delay 5 apple
xdotool key Return
wait_idle
xdotool key ctrl+shift+f
wait_idle
quit_program "$main"
)sh";

// Reads the place, types a word without Enter (looked up only while typing
// looks up), goes back twice, and exports the favourites.
constexpr const char* kSecondRun = R"sh(
start_program
main=$(find '^QUILDO 2.2$')
sleep 0.5
echo "second: $(geometry "$main")"
xdotool windowfocus --sync "$main" type --delay 5 accident
sleep 0.5
wait_idle
echo "typed: $(pane)"
xdotool windowfocus --sync "$main" key alt+Left
wait_idle
echo "back: $(pane)"
xdotool windowfocus --sync "$main" key alt+Left
wait_idle
echo "back again: $(pane)"
xdotool windowfocus --sync "$main" key ctrl+shift+e
export=$(find '^お気に入りの書き出し$')
xdotool windowfocus --sync "$export" key ctrl+a type --delay 5 "$dir/marked.tsv"
xdotool key Return
wait_idle
quit_program "$main"
)sh";

class WindowRemembers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::CanDriveWindows() || !test::Installed("xclip")) GTEST_SKIP() << "xvfb-run, xdotool and xclip are needed";
    program_ = dir_.File("quildo");
    std::filesystem::copy_file(test::BinDir() + "/quildo", program_);
    WriteConfig("100 200 400 300", "0");
  }

  void WriteConfig(const std::string& place, const std::string& mode) {
    test::WriteBytes(dir_.File("QUILDO.CFG"),
                     "5\r\n" + mode + "\r\n" + place + "\r\n" + test::SamplesDir() + "/english-japanese.dic\r\n");
  }

  std::string Run(const char* script) {
    return test::RunWindowScript(dir_.path(), program_, std::string(kHead) + script);
  }

  static std::string After(const std::string& out, const std::string& label) {
    const std::size_t at = out.find(label);
    return at == std::string::npos ? std::string()
                                   : out.substr(at + label.size(), out.find('\n', at) - at - label.size());
  }

  test::TempDir dir_;
  std::string program_;
};

TEST_F(WindowRemembers, PlaceModeHistoryAndFavouritesSurviveARestart) {
  const std::string first = Run(kFirstRun);
  ASSERT_NE(first.find("exit 0"), std::string::npos) << first;
  const std::string second = Run(kSecondRun);
  EXPECT_NE(After(first, "first: ").find("Geometry: 520x380"), std::string::npos) << first;
  EXPECT_EQ(After(second, "second: "), After(first, "first: ")) << second;
  EXPECT_NE(After(second, "typed: ").find("*accident"), std::string::npos) << second;
  // Going back keeps the word typed, and then goes through the first run's.
  EXPECT_NE(After(second, "back: ").find("*apple"), std::string::npos) << second;
  EXPECT_NE(After(second, "back again: ").find("*able"), std::string::npos) << second;
  EXPECT_NE(second.find("exit 0"), std::string::npos) << second;

  const std::string exported = test::ReadBytes(dir_.File("marked.tsv"));
  EXPECT_EQ(exported, "apple\tりんご\n");
  const std::string tool = test::BinDir() + "/quildo-tool ";
  const std::string dict = dir_.File("marked.dic");
  ASSERT_EQ(std::system((tool + "import " + dict + " " + dir_.File("marked.tsv") + " > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((tool + "lookup --exact apple " + dict + " > " + dir_.File("found")).c_str()), 0);
  EXPECT_NE(test::ReadBytes(dir_.File("found")).find("りんご"), std::string::npos);
}

TEST_F(WindowRemembers, TheConfiguratorsNewValuesWinOverTheRememberedOnes) {
  const std::string first = Run(kFirstRun);
  ASSERT_NE(first.find("exit 0"), std::string::npos) << first;
  WriteConfig("150 100 450 320", "0");
  const std::string second = Run(kSecondRun);
  EXPECT_NE(After(second, "second: ").find("Geometry: 450x320"), std::string::npos) << second;
  EXPECT_EQ(After(second, "typed: ").find("*accident"), std::string::npos) << second;
  // The history is not the configurator's: it stays.
  EXPECT_NE(After(second, "back: ").find("*apple"), std::string::npos) << second;
}

}  // namespace
}  // namespace quildo
