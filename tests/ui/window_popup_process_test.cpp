// The popup for selected text, run as the user meets it: the desktop
// program under a virtual X server with a session bus of its own, a word
// handed over by a later start or by gdbus, the popup key pressed with
// another program's window in front, and scanning of the primary
// selection. The program tells what the popup shows on its standard error
// (QUILDO_TEST_REPORT_POPUP); the X server tells which windows are mapped
// and which one has the focus. The tray is one on the test's bus
// (tray-host). Skipped where xvfb-run, xdotool, xclip,
// dbus-daemon, gdbus or xmessage are not installed.

#include <gtest/gtest.h>

#include <string>

#include "support/session_window.h"

namespace quildo {
namespace {

// Preferences of the test's own, and helpers: what the popup has shown so
// far, whether it is mapped, and a selection owned by xclip.
constexpr const char* kSetUp = R"sh(
export QUILDO_TEST_ANSWER_BOXES=1 QUILDO_TEST_REPORT_POPUP=1
export XDG_CONFIG_HOME="$(dirname "$program")/preferences-home"
mkdir -p "$XDG_CONFIG_HOME/quildo"
shown() { wait_idle; echo "shown $(grep -c '^popup shown' "$program.out"): $(grep '^popup shown' "$program.out" | tail -1)"; }
mapped() { echo "popups $(xdotool search --onlyvisible --name '^QUILDO popup$' | wc -l)"; }
own_primary() {
  printf '%s' "$1" | xclip -selection primary
  n=0
  while [ "$(xclip -o -selection primary)" != "$1" ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
}
)sh";

class WindowPopupProcess : public test::SessionWindowTest {
 protected:
  WindowPopupProcess()
      : SessionWindowTest({"xvfb-run", "xdotool", "xclip", "dbus-daemon", "gdbus", "xmessage"}, kSetUp) {}
};

// A later start and a gdbus call show the running window's popup for their
// word, folded as the preferences say (BANK lists bank); no second main
// window opens.
TEST_F(WindowPopupProcess, AWordHandedOverOpensThePopupOfTheRunningWindow) {
  const std::string out = Drive(R"sh(
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
again --popup BANK
echo "started: $(shown)"
mapped
gdbus call --session --dest org.quildo.Quildo --object-path /org/quildo/Quildo \
  --method org.quildo.Quildo.Popup "bath" >/dev/null && echo "gdbus done"
echo "called: $(shown)"
again --popup
echo "main windows $(xdotool search --onlyvisible --name '^QUILDO 2.2$' | wc -l)"
quit_program "$main"
)sh");
  EXPECT_NE(out.find("again exit 0\nstarted: shown 1: popup shown:  bank 銀行 |  bank 土手、岸 |  bat こうもり"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("popups 1"), std::string::npos) << out;
  EXPECT_NE(out.find("gdbus done\ncalled: shown 2: popup shown: *bath 入浴；浴槽 |  beach 浜辺"), std::string::npos)
      << out;
  EXPECT_NE(out.find("--popup takes exactly one word: quildo --popup WORD\nagain exit 2"), std::string::npos) << out;
  EXPECT_NE(out.find("main windows 1"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// The pointer going into the popup and out again closes it, and so does a
// click elsewhere while the pointer never came in.
TEST_F(WindowPopupProcess, ThePopupClosesAsThePointerLeavesOrOnAClickElsewhere) {
  const std::string out = Drive(R"sh(
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
xdotool mousemove 200 200
again --popup bank >/dev/null 2>&1
popup=$(find '^QUILDO popup$')
xdotool mousemove --window "$popup" 5 5
sleep 0.2
mapped
xdotool mousemove 50 50
sleep 0.3
wait_idle
echo "left: $(grep -c '^popup closed' "$program.out")"
mapped
again --popup bank >/dev/null 2>&1
wait_idle
mapped
xdotool mousemove 600 450 click 1
sleep 0.3
wait_idle
echo "clicked: $(grep -c '^popup closed' "$program.out")"
mapped
quit_program "$main"
)sh");
  EXPECT_NE(out.find("popups 1\nleft: 1\npopups 0\npopups 1\nclicked: 2\npopups 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// With another program's window in front, the popup key shows the popup
// for the primary selection and Esc closes it; the focus stays in the
// other program all along, and a selection alone opens nothing while
// scanning is off.
TEST_F(WindowPopupProcess, ThePopupKeyLooksUpTheSelectionAndLeavesTheFocusAlone) {
  const std::string out = Drive(R"sh(
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
xmessage -geometry +400+300 reading &
reader=$(find '^xmessage$')
xdotool windowfocus --sync "$reader"
own_primary bath
sleep 0.6
echo "selected: $(shown)"
xdotool key ctrl+alt+q
echo "key: $(shown)"
mapped
[ "$(xdotool getwindowfocus)" = "$reader" ] && echo "focus kept while shown"
xdotool key Escape
wait_idle
mapped
[ "$(xdotool getwindowfocus)" = "$reader" ] && echo "focus kept after Esc"
grep -c '^popup closed' "$program.out"
kill %2
quit_program "$main"
)sh");
  EXPECT_NE(out.find("selected: shown 0:"), std::string::npos) << out;
  EXPECT_NE(out.find("key: shown 1: popup shown: *bath 入浴；浴槽"), std::string::npos) << out;
  EXPECT_NE(out.find("popups 1\nfocus kept while shown\npopups 0\nfocus kept after Esc\n1\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// popup-key= in the preferences takes the place of Ctrl+Alt+Q; a key that
// is none is named on the standard error, and the popup keeps its other
// ways of opening.
TEST_F(WindowPopupProcess, ThePopupKeyComesFromThePreferences) {
  const std::string out = Drive(R"sh(
printf 'popup-key=Meta+F12\n' >"$XDG_CONFIG_HOME/quildo/preferences"
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
own_primary bath
xdotool key ctrl+alt+q
echo "default key: $(shown)"
xdotool key super+F12
echo "own key: $(shown)"
xdotool key Escape
quit_program "$main"
printf 'popup-key=Ctrl+Nokey\n' >"$XDG_CONFIG_HOME/quildo/preferences"
start_program --popup bat
main=$(find '^QUILDO 2.2$')
echo "bad key: $(shown)"
quit_program "$main"
)sh");
  EXPECT_NE(out.find("default key: shown 0:"), std::string::npos) << out;
  EXPECT_NE(out.find("own key: shown 1: popup shown: *bath 入浴；浴槽"), std::string::npos) << out;
  EXPECT_NE(out.find("quildo: popup-key=Ctrl+Nokey: not a key, or another program holds it; the popup has no key"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("bad key: shown 1: popup shown: *bat こうもり"), std::string::npos) << out;
}

// With scan=1 a new selection made in another program opens the popup
// without the key; one made in the program's own field opens nothing.
TEST_F(WindowPopupProcess, ScanningOpensThePopupForANewSelection) {
  const std::string out = Drive(R"sh(
printf 'scan=1\n' >"$XDG_CONFIG_HOME/quildo/preferences"
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
own_primary bat
sleep 0.6
echo "selected: $(shown)"
xdotool key Escape
xdotool windowfocus --sync "$main" type beach
xdotool key shift+Home
sleep 0.6
echo "own primary: $(xclip -o -selection primary)"
echo "own: $(shown)"
quit_program "$main"
)sh");
  EXPECT_NE(out.find("selected: shown 1: popup shown: *bat こうもり"), std::string::npos) << out;
  EXPECT_NE(out.find("own primary: beach\nown: shown 1:"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// Where the desktop has a tray (here a tray watcher on the test's bus), the
// icon's menu switches scanning and keeps the switch in the preferences
// file, hides and shows the window, and quits as the window's menu does.
// The menu is reached over the bus, as the desktop's tray reaches it.
TEST_F(WindowPopupProcess, TheTrayIconsMenuSwitchesScanningShowsOrHidesAndQuits) {
  const std::string out = Drive("host=" + test::BinDir() + "/tray-host\n" + R"sh(
"$host" >"$program.icons" &
n=0
until gdbus introspect --session --dest org.kde.StatusNotifierWatcher --object-path / >/dev/null 2>&1 ||
  [ $n -gt 100 ]; do sleep 0.05; n=$((n + 1)); done
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
icon=$(head -1 "$program.icons")
click() {
  layout=$(gdbus call --session --dest "$icon" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]')
  id=$(echo "$layout" | grep -oP "<\((\d+), \{[^}]*'label': <'$1'>" | grep -oP '^<\(\K\d+')
  gdbus call --session --dest "$icon" --object-path /MenuBar --method com.canonical.dbusmenu.Event "$id" clicked '<0>' 0 >/dev/null
  wait_idle
}
visible() { echo "$1 $(xdotool search --onlyvisible --name '^QUILDO 2.2$' | wc -l)"; }
click '選択したら引く'
grep '^scan=' "$XDG_CONFIG_HOME/quildo/preferences"
own_primary bat
sleep 0.6
echo "selected: $(shown)"
xdotool key Escape
click 'ウィンドウを表示/隠す'
visible hidden
click 'ウィンドウを表示/隠す'
visible shown
click '終了'
n=0
while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
wait $pid
echo "quit exit $?"
kill %1
)sh");
  EXPECT_NE(out.find("scan=1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("selected: shown 1: popup shown: *bat こうもり"), std::string::npos) << out;
  EXPECT_NE(out.find("hidden 0\nshown 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("quit exit 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quildo
