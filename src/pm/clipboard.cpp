#include "pm/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdint>

#include "pm/qt_text.h"

namespace quildo::pm {

ClipboardText WinQueryClipboardText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData();
  if (data == nullptr || !data->hasText()) return {};
  QString text = data->text();
  const qsizetype zero = text.indexOf(QChar(0));
  if (zero >= 0) text.truncate(zero);
  if (auto bytes = Cp932FromQString(text)) return {ClipboardStatus::Text, std::move(*bytes)};
  const Admitted kept = AdmitText(text, SIZE_MAX);
  return {ClipboardStatus::NotCp932, Cp932FromQStringDropping(kept.Text), static_cast<char32_t>(kept.Refused)};
}

}  // namespace quildo::pm
