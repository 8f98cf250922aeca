#pragma once

// The desktop program run as a process under a virtual X server and driven
// by a shell script of xdotool commands, as a user's keys drive it.

#include <string>

namespace quildo::test {

// Whether xvfb-run and xdotool are there to drive a window with.
bool CanDriveWindows();
// Whether a program of this name is on the PATH.
bool Installed(const std::string& program);

// Runs script under a new virtual X server with program as $program and
// returns what it printed. Before script come four shell functions:
//   find NAME        the id of a visible window whose name matches NAME,
//                    waited for up to 15 s (empty when none came)
//   start_program    starts $program in the background with the function's
//                    arguments (its output kept, and the sanitizers' leak
//                    check told of the X11 platform's D-Bus buffer, kept to
//                    the end on purpose)
//   wait_idle        waits until the program has handled what reached it
//                    and waits for input, up to 15 s (wait-for-input)
//   quit_program ID  Ctrl+Q to the window ID, waits for the program to
//                    end, then prints "exit N" and the program's output.
// scratch is a folder for the script and its output.
std::string RunWindowScript(const std::string& scratch, const std::string& program, const std::string& script);

}  // namespace quildo::test
