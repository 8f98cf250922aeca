#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cstdint>

#include "pm/controls.h"
#include "pm/messages.h"
#include "pm/qt_text.h"

namespace quildo::pm {

namespace {

// A line end in the program's bytes: CR LF.
constexpr std::size_t kLineEndBytes = 2;

// The Qt position of the character at or after byte offset of text, a line
// end counting as its two bytes CR LF.
int QtPositionOfByteOffset(const QString& text, std::size_t offset) {
  std::size_t bytes = 0;
  int pos = 0;
  while (pos < text.size() && bytes < offset) {
    bytes += text[pos] == QChar('\n') ? 2 : Cp932Length(QString(text[pos]));
    ++pos;
  }
  return pos;
}

QString QtTextOf(std::string_view cp932) { return LineFeedsFromCrLf(QStringFromCp932(cp932)); }

// Pieces of bytes that are not bold get the plain format, as every import
// does, rather than that of the text before the insertion point. One edit block: the document is laid
// out once, when it ends. A run out of order or past the end leaves the rest
// plain.
void InsertWithBold(QTextCursor& cursor, std::string_view bytes, const std::vector<TextRun>& bold) {
  const QTextCharFormat plain;
  QTextCharFormat strong;
  strong.setFontWeight(QFont::Bold);
  cursor.beginEditBlock();
  std::size_t done = 0;
  for (const TextRun& run : bold) {
    if (run.Offset < done || run.Offset >= bytes.size()) break;
    const std::size_t length = std::min<std::size_t>(run.Length, bytes.size() - run.Offset);
    if (run.Offset > done) cursor.insertText(QtTextOf(bytes.substr(done, run.Offset - done)), plain);
    cursor.insertText(QtTextOf(bytes.substr(run.Offset, length)), strong);
    done = run.Offset + length;
  }
  if (done < bytes.size()) cursor.insertText(QtTextOf(bytes.substr(done)), plain);
  cursor.endEditBlock();
}

// The keys of a Qt text control that must win over the window's shortcuts
// while the control has the focus; the editing ones only where it edits.
bool IsOwnKey(const QKeyEvent* key, bool editable) {
  for (const QKeySequence::StandardKey own : {QKeySequence::SelectAll, QKeySequence::Copy}) {
    if (key->matches(own)) return true;
  }
  if (!editable) return false;
  for (const QKeySequence::StandardKey own :
       {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo}) {
    if (key->matches(own)) return true;
  }
  return false;
}

}  // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect)
    : QPlainTextEdit(parent), Control(this, t.Id, owner, rect) {
  setReadOnly((t.Style & kStyleReadOnly) != 0);
  setLineWrapMode((t.Style & kStyleWordWrap) != 0 ? WidgetWidth : NoWrap);
  setVerticalScrollBarPolicy((t.Style & kStyleVScroll) != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setFrameShape((t.Style & kStyleBorder) != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
  // Tab moves on to the dialog's next control rather than going in.
  setTabChangesFocus(true);
  // Read-only panes still take the focus and show a cursor, as the look-up
  // result pane needs a place to point at.
  if (isReadOnly()) setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setPlainText(LineFeedsFromCrLf(QStringFromCp932(t.Text)));
  if (!isReadOnly()) connect(this, &QPlainTextEdit::textChanged, this, [this] { Notify(MLN_CHANGE); });
}

MRESULT MultiLineEdit::Receive(ULONG message, MPARAM mp1, MPARAM mp2) {
  switch (message) {
    case MLM_SETIMPORTEXPORT:
      buffer_ = reinterpret_cast<const char*>(mp1);
      bufferSize_ = mp2 < 0 ? 0 : static_cast<std::size_t>(mp2);
      return 1;
    case MLM_IMPORT:
      return Import(mp1, mp2);
    case MLM_SETIMPORTBOLD: {
      const auto* runs = reinterpret_cast<const TextRun*>(mp1);
      if (runs == nullptr || mp2 <= 0) {
        importBold_.clear();
      } else {
        importBold_.assign(runs, runs + mp2);
      }
      return 1;
    }
    case MLM_SETSEL: {
      QTextCursor cursor(document());
      cursor.setPosition(QtPositionOfByteOffset(toPlainText(), static_cast<std::size_t>(std::max<MPARAM>(mp1, 0))));
      setTextCursor(cursor);
      return 1;
    }
    case MLM_QUERYSEL:
      return mp1 == MLFQS_CURSORSEL ? static_cast<MRESULT>(CursorByteOffset()) : 0;
    case MLM_SETTEXTLIMIT:
      limit_ = static_cast<std::size_t>(std::max<MPARAM>(mp1, 0));
      return 1;
    case EM_QUERYREFUSAL:
      return refused_;
    default:
      return 0;
  }
}

// Puts count bytes of the import buffer in at the insertion point (a byte
// offset; past the end means the end) and moves the point behind them.
MRESULT MultiLineEdit::Import(MPARAM insertionPoint, MPARAM count) {
  auto* point = reinterpret_cast<std::int32_t*>(insertionPoint);
  if (buffer_ == nullptr || point == nullptr || count <= 0) {
    importBold_.clear();
    return 0;
  }
  const std::size_t n = std::min(static_cast<std::size_t>(count), bufferSize_);
  const QString text = toPlainText();
  const std::size_t end = Cp932Length(CrLfFromLineFeeds(text));
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(*point, 0)), end);
  QTextCursor cursor(document());
  cursor.setPosition(QtPositionOfByteOffset(text, at));
  const std::string_view bytes(buffer_, n);
  if (importBold_.empty()) {
    cursor.insertText(QtTextOf(bytes), QTextCharFormat());
  } else {
    InsertWithBold(cursor, bytes, importBold_);
    importBold_.clear();
  }
  *point = static_cast<std::int32_t>(at + n);
  return static_cast<MRESULT>(n);
}

std::size_t MultiLineEdit::CursorByteOffset() const {
  const QString before = toPlainText().left(textCursor().position());
  return Cp932Length(CrLfFromLineFeeds(before));
}

void MultiLineEdit::SetText(std::string_view cp932) { setPlainText(LineFeedsFromCrLf(QStringFromCp932(cp932))); }

std::string MultiLineEdit::QueryText() const { return Cp932FromQStringDropping(CrLfFromLineFeeds(toPlainText())); }

// A read-only QPlainTextEdit claims none of its keys before the shortcuts
// are looked at, so Ctrl+C would run a menu command instead of copying.
bool MultiLineEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && IsOwnKey(static_cast<QKeyEvent*>(event), !isReadOnly())) {
    event->accept();
    return true;
  }
  return QPlainTextEdit::event(event);
}

void MultiLineEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  Notify(MLN_SETFOCUS);
}

// The bytes an edit may still put in place of the selection.
std::size_t MultiLineEdit::Room() const {
  if (!limit_) return SIZE_MAX;
  const std::size_t used = Cp932Length(CrLfFromLineFeeds(toPlainText()));
  const std::size_t selected = Cp932Length(CrLfFromLineFeeds(textCursor().selection().toPlainText()));
  const std::size_t kept = used - std::min(used, selected);
  return *limit_ > kept ? *limit_ - kept : 0;
}

Admitted MultiLineEdit::Admit(const QString& text) const {
  return AdmitText(LineFeedsFromAnyLineEnd(text), Room(), kLineEndBytes);
}

void MultiLineEdit::InsertAtCursor(const QString& text) {
  // One step of its own to undo, as a paste is.
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertText(text);
  cursor.endEditBlock();
  setTextCursor(cursor);
}

// Told once the edit is done, so that the owner's note outlasts the change.
void MultiLineEdit::Refuse(std::intptr_t refused) {
  refused_ = refused;
  QMetaObject::invokeMethod(
      this, [this] { Notify(MLN_REFUSED); }, Qt::QueuedConnection);
}

// A typed character goes in as the control would put it, unless it is
// refused; Enter is a line end, whatever text the key carries.
void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (isReadOnly() && enter && event->modifiers() == Qt::NoModifier && Notify(MLN_OPEN) != 0) {
    event->accept();
    return;
  }
  const QString typed = event->text();
  if (isReadOnly() || typed.isEmpty() || (!typed[0].isPrint() && typed != QStringLiteral("\r"))) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  const Admitted kept = Admit(typed);
  if (kept.Refused == 0) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!kept.Text.isEmpty()) InsertAtCursor(kept.Text);
  Refuse(kept.Refused);
}

void MultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  if (isReadOnly()) Notify(MLN_OPEN);
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  const Admitted kept = Admit(event->commitString());
  if (kept.Refused == 0 && kept.Text == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent admitted(event->preeditString(), event->attributes());
  admitted.setCommitString(kept.Text, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&admitted);
  event->accept();
  if (kept.Refused != 0) Refuse(kept.Refused);
}

bool MultiLineEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const Admitted kept = Admit(source->text());
  if (kept.Refused == 0 && kept.Text == source->text()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  if (!kept.Text.isEmpty()) InsertAtCursor(kept.Text);
  if (kept.Refused != 0) Refuse(kept.Refused);
}

}  // namespace quildo::pm
