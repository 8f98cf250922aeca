#include "pm/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "pm/dialog_frame.h"
#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window.h"

namespace quildo::pm {

namespace {

class MenuBar : public QMenuBar, public WindowObject {
 public:
  MenuBar(DialogFrame* frame, std::uint16_t id) : QMenuBar(frame), WindowObject(this, id, frame->Handle()) {
    // Keeps the bar inside the frame even on platforms that have a global menu bar.
    setNativeMenuBar(false);
  }
  WindowPos Pos() const override {
    // Qt measures y down from the top, this layer up from the bottom: a bar 20 high at y 0 in a
    // frame 300 high reports 280.
    return {0, x(), parentWidget()->height() - y() - height(), width(), height(), Handle()};
  }
  bool SetPos(ULONG, int, int, int, int) override { return false; }
};

// "^T" -> Ctrl+T; otherwise a key in Qt's portable form ("Ctrl+Shift+N").
// A text that names no key binds nothing.
QKeySequence ShortcutOf(const QString& text) {
  if (text.size() == 2 && text[0] == QChar('^') && text[1].isLetter()) {
    return QKeySequence(QStringLiteral("Ctrl+") + text[1].toUpper());
  }
  const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
  // The count is checked first, since key[0] needs at least one key; a sequence of several chords
  // is refused too.
  return key.count() == 1 && key[0].key() != Qt::Key_unknown ? key : QKeySequence();
}

void AddItem(QWidget* container, DialogFrame* frame, const MenuItem& item);

void AddSubmenu(QWidget* container, DialogFrame* frame, const MenuItem& item) {
  auto* submenu = new QMenu(QStringFromCp932(item.Text), container);
  for (const MenuItem& child : item.Items) AddItem(submenu, frame, child);
  container->addAction(submenu->menuAction());
}

void AddItem(QWidget* container, DialogFrame* frame, const MenuItem& item) {
  if (item.Kind == MenuItemKind::Submenu) {
    AddSubmenu(container, frame, item);
    return;
  }
  const QString text = QStringFromCp932(item.Text);
  const qsizetype tab = text.indexOf(QChar('\t'));
  auto* action = new QAction(tab < 0 ? text : text.left(tab), container);
  if (tab >= 0) action->setShortcut(ShortcutOf(text.mid(tab + 1)));
  const HWND target = frame->Handle();
  const std::uint16_t id = item.Id;
  if (item.Kind == MenuItemKind::SystemClose) {
    QObject::connect(action, &QAction::triggered,
                     [target] { WinSendMsg(target, WM_SYSCOMMAND, SC_CLOSE, CMDSRC_MENU); });
  } else {
    QObject::connect(action, &QAction::triggered, [target, id] { WinSendMsg(target, WM_COMMAND, id, CMDSRC_MENU); });
  }
  container->addAction(action);
  // The frame holds the action too, so that its shortcut works while no
  // menu is open.
  frame->addAction(action);
}

}  // namespace

HWND WinLoadMenu(HWND frame, const MenuTemplate& menu) {
  DialogFrame* dialog = FindFrame(frame);
  if (dialog == nullptr) return kNullHandle;
  auto* bar = new MenuBar(dialog, menu.Id);
  for (const MenuItem& item : menu.Items) AddItem(bar, dialog, item);
  dialog->AttachMenuBar(bar);
  return bar->Handle();
}

}  // namespace quildo::pm
