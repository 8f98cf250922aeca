#include "pm/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdint>

#include "pm/qt_text.h"

namespace quildo::pm {

namespace {

// Which of the clipboard and the primary selection changed last. Qt says
// which one changed, not when, so the order of its signals is the time.
QClipboard::Mode& LastChanged() {
  static QClipboard::Mode mode = QClipboard::Clipboard;
  return mode;
}

ClipboardText TextOf(QClipboard::Mode mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard == nullptr ? nullptr : clipboard->mimeData(mode);
  if (data == nullptr || !data->hasText()) return {};
  QString text = data->text();
  const qsizetype zero = text.indexOf(QChar(0));
  if (zero >= 0) text.truncate(zero);
  if (auto bytes = Cp932FromQString(text)) return {ClipboardStatus::Text, std::move(*bytes)};
  const Admitted kept = AdmitText(text, SIZE_MAX);
  return {ClipboardStatus::NotCp932, Cp932FromQStringDropping(kept.Text), static_cast<char32_t>(kept.Refused)};
}

}  // namespace

ClipboardText WinQueryClipboardText() { return TextOf(QClipboard::Clipboard); }

ClipboardText WinQueryNewerSelectionText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const bool selection =
      clipboard != nullptr && clipboard->supportsSelection() && LastChanged() == QClipboard::Selection;
  return TextOf(selection ? QClipboard::Selection : QClipboard::Clipboard);
}

void WatchSelectionChanges() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return;
  LastChanged() = QClipboard::Clipboard;
  // One watch, however many times the layer starts on the same application.
  static QMetaObject::Connection watch;
  QObject::disconnect(watch);
  watch = QObject::connect(clipboard, &QClipboard::changed, clipboard, [](QClipboard::Mode mode) {
    if (mode == QClipboard::Clipboard || mode == QClipboard::Selection) LastChanged() = mode;
  });
}

}  // namespace quildo::pm
