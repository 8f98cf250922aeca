#include <QFocusEvent>
#include <QInputMethodEvent>

#include "pm/controls.h"
#include "pm/cp932_validator.h"
#include "pm/messages.h"
#include "pm/qt_text.h"

namespace quildo::pm {

namespace {

// The longest leading part of text that fits in limit CP932 bytes, cut
// between characters.
QString CutToBytes(const QString& text, std::size_t limit) {
  std::size_t used = 0;
  qsizetype end = 0;
  while (end < text.size()) {
    const std::size_t n = Cp932Length(QString(text[end]));
    if (used + n > limit) break;
    used += n;
    ++end;
  }
  return text.left(end);
}

}  // namespace

EntryField::EntryField(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect)
    : QLineEdit(parent),
      Control(this, t.Id, owner, rect),
      validator_(new Cp932Validator(kDefaultEntryTextLimit, this, [this](std::intptr_t refused) { Refuse(refused); })) {
  setValidator(validator_);
  setFrame(true);
  setTextMargins((t.Style & kStyleMargin) != 0 ? 2 : 0, 0, 0, 0);
  QLineEdit::setText(CutToBytes(QStringFromCp932(t.Text), validator_->Limit()));
  notifiedText_ = text();
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!settingText_ && !composing_) NotifyIfChanged();
  });
}

// An edit refused whole leaves the text as it was, though Qt still says it
// changed: that is no change to tell.
void EntryField::NotifyIfChanged() {
  const QString now = text();
  if (now == notifiedText_) return;
  notifiedText_ = now;
  Notify(EN_CHANGE);
}

// A word being composed is no change yet, though the composition may
// already have taken the place of the selected text: the owner hears of the
// text once the input method hands some over or the composition ends, so
// that a look-up never runs on half a word.
void EntryField::inputMethodEvent(QInputMethodEvent* event) {
  composing_ = true;
  QLineEdit::inputMethodEvent(event);
  composing_ = !event->preeditString().isEmpty();
  if (!composing_ || !event->commitString().isEmpty()) NotifyIfChanged();
}

MRESULT EntryField::Receive(ULONG message, MPARAM mp1, MPARAM) {
  if (message == EM_QUERYREFUSAL) return refused_;
  if (message != EM_SETTEXTLIMIT) return 0;
  validator_->SetLimit(Short1FromMp(mp1));
  return 1;
}

// Told once the edit is done, after the EN_CHANGE of what was kept: the
// owner's note then outlasts that change.
void EntryField::Refuse(std::intptr_t refused) {
  refused_ = refused;
  QMetaObject::invokeMethod(
      this, [this] { Notify(EN_REFUSED); }, Qt::QueuedConnection);
}

void EntryField::SetText(std::string_view cp932) {
  // A set text counts as a change even when it equals the old one.
  settingText_ = true;
  QLineEdit::setText(CutToBytes(QStringFromCp932(cp932), validator_->Limit()));
  notifiedText_ = text();
  settingText_ = false;
  Notify(EN_CHANGE);
}

std::string EntryField::QueryText() const { return Cp932FromQStringDropping(text()); }

void EntryField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  Notify(EN_SETFOCUS);
}

}  // namespace quildo::pm
