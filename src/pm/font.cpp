#include "pm/font.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QWidget>
#include <algorithm>

#include "pm/hooks.h"
#include "pm/window_object.h"

namespace quildo::pm {

namespace {

QWidget* WidgetOf(HWND window) {
  WindowObject* object = FindWindow(window);
  return object == nullptr ? nullptr : object->Widget();
}

// The size as the font is shown, also for one that was given in pixels.
FontName NameOf(const QFont& font) { return {font.family().toStdString(), QFontInfo(font).pointSize()}; }

}  // namespace

FontName WinDefaultFont() { return NameOf(QApplication::font()); }

bool WinSetFont(HWND window, const FontName& font) {
  QWidget* widget = WidgetOf(window);
  if (widget == nullptr) return false;
  if (font.Family.empty()) {
    // An empty font resolves nothing, so the widget inherits again.
    widget->setFont(QFont());
    widget->setAttribute(Qt::WA_SetFont, false);
    return true;
  }
  QFont chosen(QString::fromStdString(font.Family));
  if (font.PointSize > 0) chosen.setPointSize(font.PointSize);
  widget->setFont(chosen);
  return true;
}

FontName WinQueryFont(HWND window) {
  const QWidget* widget = WidgetOf(window);
  return widget == nullptr ? FontName{} : NameOf(widget->font());
}

std::optional<FontName> WinFontDlg(HWND owner, const FontName& font) {
  if (const FontDialogHook& hook = CurrentFontDialogHook()) return hook(font);
  QFont initial = QApplication::font();
  if (!font.Family.empty()) initial.setFamily(QString::fromStdString(font.Family));
  if (font.PointSize > 0) initial.setPointSize(font.PointSize);
  bool chosen = false;
  const QFont picked = QFontDialog::getFont(&chosen, initial, WidgetOf(owner));
  if (!chosen) return std::nullopt;
  return NameOf(picked);
}

int WinQueryVisibleLines(HWND window) {
  const auto* edit = dynamic_cast<const QPlainTextEdit*>(WidgetOf(window));
  if (edit == nullptr) return 0;
  const int lineHeight = std::max(1, QFontMetrics(edit->font()).lineSpacing());
  const int margins = static_cast<int>(2 * edit->document()->documentMargin());
  return std::max(0, (edit->viewport()->height() - margins) / lineHeight);
}

int WinQueryFitHeight(HWND window) {
  const QWidget* widget = WidgetOf(window);
  return widget == nullptr ? 0 : widget->sizeHint().height();
}

}  // namespace quildo::pm
