#pragma once

#include <QPoint>

namespace quildo::pm {

// PM counts from the bottom-left corner of the desktop upwards, Qt from the
// top-left corner downwards. The desktop is the whole virtual screen.
// Qt's top-left corner of a window of this height whose bottom-left corner
// is at (x, y) PM-style.
QPoint QtTopLeftFromPm(int x, int y, int height);
// PM's bottom-left corner of a window whose Qt top-left corner is topLeft.
QPoint PmBottomLeftFromQt(QPoint topLeft, int height);

}  // namespace quildo::pm
