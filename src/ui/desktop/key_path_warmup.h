#pragma once

class QWidget;

namespace quildo::ui {

// The first key typed into a window pays for what the toolkit makes only on
// first use: the compose input method reads the locale's compose table
// (about 2.5 ms on an ordinary desktop) and the pane's bold face is looked
// up and loaded for the first bold headword. Both are made here while the
// window waits for its first key: the face once the loop runs, the compose
// table when the window is first activated, through a Shift key sent to it
// on the X display (the input method is reached only from there). Off X11
// the face alone is made.
void WarmKeyPath(QWidget* window);

}  // namespace quildo::ui
