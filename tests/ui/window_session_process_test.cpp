// The desktop program run as a process under a virtual X server with a
// session bus of its own: later starts and gdbus calls reach the one window
// that runs, and the clipboard look-up takes the primary selection when it
// is the newer text. What the window shows is read back by selecting and
// copying it with the keys. Skipped where xvfb-run, xdotool, xclip,
// dbus-daemon or gdbus are not installed.

#include <gtest/gtest.h>

#include <string>

#include "support/session_window.h"

namespace quildo {
namespace {

// The sample as the settings file's dictionary, and helpers that print what
// the window shows: its field, or the first line of its result pane (the
// field has the focus after a look-up; Tab, Tab reach the pane past the
// button).
constexpr const char* kSetUp = R"sh(
export QUILDO_TEST_ANSWER_BOXES=1
copied() { sleep 0.3; xclip -o -selection clipboard 2>/dev/null | head -1; echo; }
field() { xdotool windowfocus --sync "$main" key ctrl+a ctrl+c; wait_idle; copied; }
pane() { xdotool windowfocus --sync "$main" key Tab Tab ctrl+a ctrl+c; wait_idle; copied; }
windows() { echo "windows $(xdotool search --onlyvisible --name '^QUILDO 2.2$' | wc -l)"; }
lookup() {
  gdbus call --session --dest org.quildo.Quildo --object-path /org/quildo/Quildo \
    --method org.quildo.Quildo.Lookup "$1" >/dev/null && echo "gdbus done"
  wait_idle
}
)sh";

class WindowSessionProcess : public test::SessionWindowTest {
 protected:
  WindowSessionProcess() : SessionWindowTest({"xvfb-run", "xdotool", "xclip", "dbus-daemon", "gdbus"}, kSetUp) {}
};

// The first start looks its word up in a window of its own; the next ones
// hand theirs over and end, and no second window opens.
TEST_F(WindowSessionProcess, LaterStartsReachTheOneRunningWindow) {
  const std::string out = Drive(R"sh(
start_program --lookup bank
main=$(find '^QUILDO 2.2$')
wait_idle
echo "first: $(pane)"
again --lookup bath
wait_idle
echo "second: $(pane)"
again
windows
quit_program "$main"
)sh");
  EXPECT_NE(out.find("first: *bank 銀行"), std::string::npos) << out;
  EXPECT_NE(out.find("second: *bath 入浴"), std::string::npos) << out;
  EXPECT_NE(out.find("again exit 0\nwindows 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// A word too long for the field is cut at its 255 bytes; one with a
// character the field cannot hold leaves it as it was, as typing it would.
TEST_F(WindowSessionProcess, GdbusLookupFillsTheFieldAsTypingWould) {
  const std::string out = Drive(R"sh(
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
lookup bath
echo "pane: $(pane)"
lookup "$(printf 'a%.0s' $(seq 300))"
echo "long: $(field)"
lookup "✓bank"
echo "refused: $(field)"
windows
quit_program "$main"
)sh");
  EXPECT_NE(out.find("pane: *bath 入浴"), std::string::npos) << out;
  EXPECT_NE(out.find("long: " + std::string(255, 'a') + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("refused: " + std::string(255, 'a') + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("windows 1"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// The menu's clipboard look-up (the last item of the menu bar, clicked)
// takes whichever of the primary selection and the clipboard changed last.
TEST_F(WindowSessionProcess, TheClipboardLookUpTakesTheNewerOfSelectionAndClipboard) {
  const std::string out = Drive(R"sh(
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
button() { xdotool mousemove --window "$main" 232 9 click 1; wait_idle; }
# xclip takes the selection only once it is in the background.
own() {
  printf '%s' "$2" | xclip -selection "$1"
  n=0
  while [ "$(xclip -o -selection "$1")" != "$2" ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
  wait_idle
}
own primary bath
button
echo "primary: $(pane)"
own clipboard bank
button
echo "clipboard: $(pane)"
own primary bat
button
echo "primary again: $(pane)"
quit_program "$main"
)sh");
  EXPECT_NE(out.find("primary: *bath 入浴"), std::string::npos) << out;
  EXPECT_NE(out.find("clipboard: *bank 銀行"), std::string::npos) << out;
  EXPECT_NE(out.find("primary again: *bat こうもり"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// With clipboard-only in the preferences the button keeps to the clipboard,
// as it did before it knew the selection.
TEST_F(WindowSessionProcess, TheClipboardAloneWhenThePreferencesSaySo) {
  const std::string out = Drive("export XDG_CONFIG_HOME='" + dir_.File("preferences-home") + "'\n" + R"sh(
mkdir -p "$XDG_CONFIG_HOME/quildo"
printf 'clipboard-only=1\n' >"$XDG_CONFIG_HOME/quildo/preferences"
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
own() {
  printf '%s' "$2" | xclip -selection "$1"
  n=0
  while [ "$(xclip -o -selection "$1")" != "$2" ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
  wait_idle
}
own clipboard bank
own primary bath
xdotool mousemove --window "$main" 232 9 click 1
wait_idle
echo "clipboard only: $(pane)"
quit_program "$main"
)sh");
  EXPECT_NE(out.find("clipboard only: *bank 銀行"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quildo
