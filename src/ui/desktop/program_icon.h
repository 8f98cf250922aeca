#pragma once

#include <QIcon>

namespace quildo::ui {

// The program's icon: the installed one from the desktop's icon theme;
// before the program is installed, a letter of its own drawn in every
// size a desktop asks for, up to that of a screen at twice the usual
// scale, so that none is an enlarged smaller one.
QIcon ProgramIcon();

// Gives every window of the program that icon, for the title bars and the
// task switcher.
void UseProgramIconForWindows();

}  // namespace quildo::ui
