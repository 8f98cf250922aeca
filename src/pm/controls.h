#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pm/control.h"
#include "pm/qt_text.h"
#include "pm/templates.h"

namespace quildo::pm {

// A forward declaration is enough here, since EntryField holds only a pointer to it.
class Cp932Validator;

// Creates the control of t as a child of frame (owner: the frame's handle),
// at rect in pixels.
Control* CreateControl(QWidget* frame, HWND owner, const ControlTemplate& t, const WindowPos& rect);

class EntryField : public QLineEdit, public Control {
 public:
  EntryField(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect);
  MRESULT Receive(ULONG message, MPARAM mp1, MPARAM mp2) override;
  void SetText(std::string_view cp932) override;
  std::string QueryText() const override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void Refuse(std::intptr_t refused);
  void NotifyIfChanged();

  Cp932Validator* validator_;
  bool settingText_ = false;
  bool composing_ = false;  // an input method's preedit is shown
  std::intptr_t refused_ = 0;
  QString notifiedText_;
};

class MultiLineEdit : public QPlainTextEdit, public Control {
 public:
  MultiLineEdit(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect);
  MRESULT Receive(ULONG message, MPARAM mp1, MPARAM mp2) override;
  void SetText(std::string_view cp932) override;
  std::string QueryText() const override;

 protected:
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  MRESULT Import(MPARAM insertionPoint, MPARAM count);
  std::size_t CursorByteOffset() const;
  std::size_t Room() const;
  Admitted Admit(const QString& text) const;
  void InsertAtCursor(const QString& text);
  void Refuse(std::intptr_t refused);

  const char* buffer_ = nullptr;
  std::size_t bufferSize_ = 0;
  // Of the next import's bytes, the ones shown in bold.
  std::vector<TextRun> importBold_;
  std::optional<std::size_t> limit_;
  std::intptr_t refused_ = 0;
};

class PushButton : public QPushButton, public Control {
 public:
  PushButton(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect);
  void SetText(std::string_view cp932) override;
  std::string QueryText() const override;
};

class CheckBox : public QCheckBox, public Control {
 public:
  CheckBox(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect);
  MRESULT Receive(ULONG message, MPARAM mp1, MPARAM mp2) override;
  void SetText(std::string_view cp932) override;
  std::string QueryText() const override;

 protected:
  // Qt calls this when the user clicks the box, which makes it the place to keep a click from
  // changing the state.
  void nextCheckState() override;

 private:
  // Fixed at construction from the template's style. When false, a click leaves the mark alone and
  // the state changes through BM_SETCHECK.
  bool autoCheck_;
};

class StaticText : public QLabel, public Control {
 public:
  StaticText(QWidget* parent, HWND owner, const ControlTemplate& t, const WindowPos& rect);
  void SetText(std::string_view cp932) override;
  std::string QueryText() const override;
};

}  // namespace quildo::pm
