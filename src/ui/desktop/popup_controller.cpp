#include "ui/desktop/popup_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>

#include "pm/qt_text.h"
#include "ui/layout.h"
#include "ui/ui_resources.h"

namespace quildo::ui {

namespace {

// Set by the program's own tests: the popup's text goes to the standard
// error as it is shown, and its closing too.
constexpr const char* kReportPopupVariable = "QUILDO_TEST_REPORT_POPUP";
constexpr int kScanDelayMilliseconds = 300;
constexpr const char* kEscapeKey = "Esc";

QString FirstLine(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
  return end < 0 ? text : text.left(end);
}

QString ResourceText(resources::TextId id) { return pm::QStringFromCp932(resources::GetText(id)); }

}  // namespace

PopupController::PopupController(const search::LexSlots& slots, const app::Preferences& preferences, Sources sources)
    : sources_(std::move(sources)),
      lookup_(slots, sources_.Folding()),
      window_([this] { OnClosed(); }),
      scanning_(preferences.Scan) {
  GrabPopupKey(preferences.PopupKey);
  scanDelay_.setSingleShot(true);
  scanDelay_.setInterval(kScanDelayMilliseconds);
  QObject::connect(&scanDelay_, &QTimer::timeout, &window_, [this] { ShowForSelection(); });
  if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard != nullptr && clipboard->supportsSelection()) {
    selectionWatch_ = QObject::connect(clipboard, &QClipboard::changed, &window_, [this](QClipboard::Mode mode) {
      if (mode == QClipboard::Selection) OnSelectionChanged();
    });
  }
}

PopupController::~PopupController() { QObject::disconnect(selectionWatch_); }

// A key that cannot be had is told on the standard error; the rest of the
// popup works as before.
void PopupController::GrabPopupKey(const std::string& key) {
  if (!X11Keys::Available()) return;
  if (keys_.Grab(QString::fromStdString(key), [this] { ShowForSelection(); })) return;
  std::fprintf(stderr, "quildo: popup-key=%s: not a key, or another program holds it; the popup has no key\n",
               key.c_str());
}

void PopupController::ShowFor(const QString& text) {
  const std::optional<std::string> bytes = pm::Cp932FromQString(FirstLine(text));
  if (!bytes) {
    OnShown(ResourceText(resources::TextId::PopupNotCp932Text));
    return;
  }
  const Text term = ClipboardTerm(*bytes);
  if (term.empty()) return;
  lookup_.SetFolding(sources_.Folding());
  const std::string lines = lookup_.Lines(term, sources_.DispItems());
  OnShown(lines.empty() ? ResourceText(resources::TextId::NothingFoundText)
                        : pm::LineFeedsFromCrLf(pm::QStringFromCp932(lines)));
}

void PopupController::ShowForSelection() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr || !clipboard->supportsSelection()) return;
  ShowFor(clipboard->text(QClipboard::Selection));
}

// A selection in the program's own windows is the user working there, not
// reading elsewhere.
void PopupController::OnSelectionChanged() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!scanning_ || clipboard->ownsSelection()) return;
  scanDelay_.start();
}

void PopupController::OnShown(const QString& text) {
  window_.ShowNearPointer(text);
  if (!escape_) escape_ = keys_.Grab(QString::fromLatin1(kEscapeKey), [this] { window_.Close(); });
  if (std::getenv(kReportPopupVariable) != nullptr) {
    std::fprintf(stderr, "popup shown: %s\n", text.toUtf8().replace('\n', " | ").constData());
  }
}

void PopupController::OnClosed() {
  if (escape_) keys_.Release(*escape_);
  escape_.reset();
  if (std::getenv(kReportPopupVariable) != nullptr) std::fputs("popup closed\n", stderr);
}

}  // namespace quildo::ui
