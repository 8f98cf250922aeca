#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pm/types.h"

class QWidget;

namespace quildo::pm {

// What every frame, control and menu of the layer is behind its handle. The
// widget that derives from it owns it; the handle is released when it goes.
class WindowObject {
 public:
  WindowObject(QWidget* widget, std::uint16_t id, HWND owner);
  virtual ~WindowObject();
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;

  HWND Handle() const { return handle_; }
  std::uint16_t Id() const { return id_; }
  HWND Owner() const { return owner_; }
  QWidget* Widget() const { return widget_; }

  // A message sent to the window; the result is the message's result.
  virtual MRESULT Receive(ULONG message, MPARAM mp1, MPARAM mp2);
  virtual void SetText(std::string_view cp932);
  virtual std::string QueryText() const;
  virtual WindowPos Pos() const = 0;
  virtual bool SetPos(ULONG flags, int x, int y, int cx, int cy) = 0;

 private:
  QWidget* widget_;
  std::uint16_t id_;
  HWND owner_;
  HWND handle_;
};

// The living window of a handle, or null; on the main thread only.
WindowObject* FindWindow(HWND handle);

// A frame's last known position, kept for threads other than the main one.
void RememberFramePos(HWND handle, const WindowPos& pos);
std::optional<WindowPos> RememberedFramePos(HWND handle);

bool OnMainThread();

}  // namespace quildo::pm
