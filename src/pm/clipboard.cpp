/*
 * Reads the clipboard through Qt and converts its text to CP932, telling a missing text from one
 * that cannot be converted.
 */
#include "pm/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "pm/qt_text.h"

namespace quildo::pm {

ClipboardText WinQueryClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData();
  if (data == nullptr || !data->hasText()) return {};
  QString text = data->text();
  const qsizetype zero = text.indexOf(QChar(0));
  // Cutting before converting means that a character after the zero cannot cause NotCp932.
  if (zero >= 0) text.truncate(zero);
  auto bytes = Cp932FromQString(text);
  if (!bytes) return {ClipboardStatus::NotCp932, {}};
  return {ClipboardStatus::Text, std::move(*bytes)};
}

}  // namespace quildo::pm
