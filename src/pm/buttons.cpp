#include "pm/controls.h"
#include "pm/messages.h"
#include "pm/qt_text.h"
#include "pm/window.h"

namespace quildo::pm {

PushButton::PushButton(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect)
    : QPushButton(parent), Control(this, t.Id, owner, rect) {
  // Enter presses the template's default button, not the focused one.
  setAutoDefault(false);
  setDefault((t.Style & kStyleDefault) != 0);
  QPushButton::setText(QStringFromCp932(t.Text));
  connect(this, &QPushButton::clicked, this, [this] { WinSendMsg(Owner(), WM_COMMAND, Id(), CMDSRC_PUSHBUTTON); });
}

void PushButton::SetText(std::string_view cp932) { QPushButton::setText(QStringFromCp932(cp932)); }

std::string PushButton::QueryText() const { return Cp932FromQStringDropping(text()); }

CheckBox::CheckBox(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect)
    : QCheckBox(parent), Control(this, t.Id, owner, rect), autoCheck_((t.Style & kStyleAutoCheckBox) != 0) {
  QCheckBox::setText(QStringFromCp932(t.Text));
}

// BM_SETCHECK returns the state before the change. It works without the automatic style as well,
// since setChecked does not pass through nextCheckState.
MRESULT CheckBox::Receive(ULONG message, MPARAM mp1, MPARAM) {
  if (message == BM_QUERYCHECK) return isChecked() ? 1 : 0;
  if (message != BM_SETCHECK) return 0;
  const MRESULT before = isChecked() ? 1 : 0;
  setChecked(mp1 != 0);
  return before;
}

void CheckBox::SetText(std::string_view cp932) { QCheckBox::setText(QStringFromCp932(cp932)); }

std::string CheckBox::QueryText() const { return Cp932FromQStringDropping(text()); }

// A check box without the automatic style leaves its state to its owner.
void CheckBox::nextCheckState() {
  if (autoCheck_) QCheckBox::nextCheckState();
}

StaticText::StaticText(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect)
    : QLabel(parent), Control(this, t.Id, owner, rect) {
  setAlignment((t.Style & kStyleCentered) != 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
  QLabel::setText(QStringFromCp932(t.Text));
  // Left to itself, Qt guesses whether a text is rich text and would render tags in it as markup.
  setTextFormat(Qt::PlainText);
}

void StaticText::SetText(std::string_view cp932) { QLabel::setText(QStringFromCp932(cp932)); }

std::string StaticText::QueryText() const { return Cp932FromQStringDropping(text()); }

Control* CreateControl(QWidget* frame, HWND owner, const ControlTemplate& t, const WindowPos& rect) {
  Control* control = nullptr;
  switch (t.Kind) {
    case ControlKind::EntryField:
      control = new EntryField(frame, owner, t, rect);
      break;
    case ControlKind::PushButton:
      control = new PushButton(frame, owner, t, rect);
      break;
    case ControlKind::CheckBox:
      control = new CheckBox(frame, owner, t, rect);
      break;
    case ControlKind::MultiLineEdit:
      control = new MultiLineEdit(frame, owner, t, rect);
      break;
    case ControlKind::StaticText:
      control = new StaticText(frame, owner, t, rect);
      break;
  }
  // Tab and Shift+Tab walk the controls in the order they were made, the
  // template's.
  control->Widget()->setFocusPolicy(t.Kind == ControlKind::StaticText ? Qt::NoFocus : Qt::StrongFocus);
  control->SetTabStop(t.Kind != ControlKind::StaticText && (t.Style & kStyleTabStop) != 0);
  return control;
}

}  // namespace quildo::pm
