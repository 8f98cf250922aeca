// The desktop program's look, run as a process under a virtual X server,
// with a desktop portal of its own on a private session bus (fake-portal):
// the window takes the dark or light look the portal names at the start,
// and again when the portal says that it changed, read from a screenshot
// of the window; and it gives the desktop an icon large enough for a
// screen at twice the usual scale. Skipped where xvfb-run, xdotool,
// dbus-daemon, gdbus, xprop or ImageMagick's import are not installed.

#include <gtest/gtest.h>

#include <string>

#include "support/session_window.h"

namespace quildo {
namespace {

// shade: whether the middle of the window, the empty result pane, is dark
// or light, on a screenshot; shown WANT: that shade, waited for up to 5 s
// as the portal's answer comes when it comes, then printed as it is.
// switch_to N: the portal's user switches to N.
constexpr const char* kSetUp = R"sh(
export QUILDO_TEST_ANSWER_BOXES=1
start_portal() {
  "$portal" "$1" >"$program.portal" 2>&1 &
  portal_pid=$!
  n=0
  while ! grep -q ready "$program.portal" && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
}
shade() {
  size=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  x=$(( ${size% *} / 2 )); y=$(( ${size#* } / 2 ))
  grey=$(import -window "$main" -crop "1x1+$x+$y" -colorspace Gray -depth 8 txt:- | sed -n 's/^0,0: *(\([0-9]*\).*/\1/p')
  if [ "${grey:-255}" -lt 128 ]; then echo dark; else echo light; fi
}
shown() {
  n=0
  while [ "$(shade)" != "$1" ] && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
  shade
}
switch_to() {
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.quildo.test.FakePortal.Set "$1" >/dev/null
  wait_idle
}
)sh";

class WindowLookProcess : public test::SessionWindowTest {
 protected:
  WindowLookProcess()
      : SessionWindowTest({"xvfb-run", "xdotool", "dbus-daemon", "gdbus", "xprop", "import"},
                          "portal=" + test::BinDir() + "/fake-portal\n" + kSetUp) {}
};

// Dark at the start, light once the user switches, dark again, and the
// desktop theme's own light look when the user takes back the choice.
TEST_F(WindowLookProcess, TheWindowFollowsThePortalsSchemeWhileItRuns) {
  const std::string out = Drive(R"sh(
start_portal 1
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
echo "at start: $(shown dark)"
switch_to 2
echo "switched: $(shown light)"
switch_to 1
echo "back: $(shown dark)"
switch_to 0
echo "no preference: $(shown light)"
quit_program "$main"
kill $portal_pid
)sh");
  EXPECT_NE(out.find("at start: dark\n"), std::string::npos) << out;
  EXPECT_NE(out.find("switched: light\n"), std::string::npos) << out;
  EXPECT_NE(out.find("back: dark\n"), std::string::npos) << out;
  EXPECT_NE(out.find("no preference: light\n"), std::string::npos) << out;
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

// The window's icon comes in sizes up to 256 pixels, so that neither a
// title bar nor a task switcher at 200 % draws it enlarged and blurred.
TEST_F(WindowLookProcess, TheWindowsIconComesInLargeSizes) {
  const std::string out = Drive(R"sh(
start_program
main=$(find '^QUILDO 2.2$')
wait_idle
# _NET_WM_ICON holds each size as its width, its height, then its pixels.
xprop -id "$main" -notype 32c _NET_WM_ICON | tr -d ' ' | tr '=,' '\n\n' | awk '
  NR == 1 { next }
  left == 0 { if (w == "") { w = $1; next } print "icon " w "x" $1; left = w * $1; w = ""; next }
  { left-- }'
quit_program "$main"
)sh");
  for (const char* size : {"icon 32x32\n", "icon 64x64\n", "icon 256x256\n"}) {
    EXPECT_NE(out.find(size), std::string::npos) << size << out;
  }
  EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quildo
