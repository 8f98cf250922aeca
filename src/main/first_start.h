#pragma once

// A start from the desktop with no list of dictionaries: rather than the
// boxes that end a start from a terminal, a dialog leads to a list, either
// the dictionaries the system already has or the configurator's.

#include "app/settings.h"

namespace quildo::program {

// Whether a start from the desktop needs the first-start dialog: no names
// from the desktop and no usable list in the settings file.
bool NeedsFirstStart(const app::Settings& settings);

// Runs the dialog until the settings file holds a usable list, which is
// then read into settings; false when the user quits. The Qt application
// must exist. answerWithEnter: the program's tests answer the dialog with
// its default choice (the dictionaries found), and it is logged on
// standard error as a box is.
bool RunFirstStart(app::Settings& settings, bool answerWithEnter);

}  // namespace quildo::program
