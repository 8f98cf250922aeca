/*
 * Both conversions measure against the same virtual desktop rectangle, so one undoes the other
 * while the screens stay unchanged.
 */
#include "pm/desktop.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace quildo::pm {

namespace {

QRect DesktopRect() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? QRect() : screen->virtualGeometry();
}

}  // namespace

QPoint QtTopLeftFromPm(int x, int y, int height) {
  const QRect desktop = DesktopRect();
  // On a desktop 1080 high with top 0, y 100 and height 300 give the Qt top 1080 - 100 - 300 =
  // 680.
  return {desktop.left() + x, desktop.top() + desktop.height() - y - height};
}

QPoint PmBottomLeftFromQt(QPoint topLeft, int height) {
  const QRect desktop = DesktopRect();
  return {topLeft.x() - desktop.left(), desktop.top() + desktop.height() - topLeft.y() - height};
}

}  // namespace quildo::pm
