#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <vector>

#include "pm/control.h"
#include "pm/dialog_units.h"
#include "pm/templates.h"
#include "pm/window_object.h"

class QEventLoop;
class QMenuBar;

namespace quildo::pm {

// A dialog window made from a template: its procedure gets the messages of
// its controls, menu, timers, keys, moves and closing.
class DialogFrame : public QDialog, public WindowObject {
 public:
  DialogFrame(QWidget* ownerWidget, HWND owner, WindowProc procedure, const DialogTemplate& t);

  MRESULT Receive(ULONG message, MPARAM mp1, MPARAM mp2) override;
  MRESULT DefaultProcedure(ULONG message, MPARAM mp1, MPARAM mp2);
  void SetText(std::string_view cp932) override;
  std::string QueryText() const override;
  WindowPos Pos() const override;
  bool SetPos(ULONG flags, int x, int y, int cx, int cy) override;

  std::uint16_t TemplateId() const { return templateId_; }
  const std::vector<Control*>& Controls() const { return controls_; }
  Control* FirstTabStop() const;

  // Modal runs: Dismiss ends the loop of RunModal with the result.
  void Dismiss(std::uint16_t result);
  bool Dismissed() const { return dismissed_; }
  std::uint16_t Result() const { return result_; }
  std::uint16_t RunModal();

  bool StartTimer(std::uint16_t id, std::uint32_t milliseconds);
  bool StopTimer(std::uint16_t id);

  // The menu bar stands above the controls; the frame grows by its height.
  void AttachMenuBar(QMenuBar* bar);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void reject() override {}

 private:
  void NotifyPosChanged();
  bool SendEscape(QKeyEvent* event, bool up);

  WindowProc procedure_;
  std::uint16_t templateId_;
  bool sizable_;
  DialogUnits units_;
  std::vector<Control*> controls_;
  QMenuBar* menuBar_ = nullptr;
  WindowPos lastPos_;
  std::map<std::uint16_t, int> timers_;  // our id -> Qt's id
  bool suppressNotify_ = false;
  bool dismissed_ = false;
  std::uint16_t result_ = 0;
  QEventLoop* modalLoop_ = nullptr;
};

// The frame of a handle, or null.
DialogFrame* FindFrame(HWND handle);

}  // namespace quildo::pm
