#include "ui/desktop/program_icon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace quildo::ui {

namespace {

constexpr const char* kIconName = "org.quildo.Quildo";
constexpr int kDrawnSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QPixmap DrawnIcon(int size) {
  QPixmap drawn(size, size);
  drawn.fill(QColor(0x2a, 0x5d, 0x9f));
  QPainter painter(&drawn);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(size * 3 / 4);
  painter.setFont(font);
  painter.drawText(drawn.rect(), Qt::AlignCenter, QStringLiteral("Q"));
  return drawn;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon drawn;
  for (const int size : kDrawnSizes) drawn.addPixmap(DrawnIcon(size));
  return QIcon::fromTheme(QString::fromLatin1(kIconName), drawn);
}

void UseProgramIconForWindows() { QApplication::setWindowIcon(ProgramIcon()); }

}  // namespace quildo::ui
