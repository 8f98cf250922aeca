/*
 * Keeps the process-wide table that ties handles to living windows, along with the last known
 * frame positions. A WindowObject enters itself on construction and leaves on destruction; the
 * table holds plain pointers and owns no window. One mutex guards both maps and the handle
 * counter.
 */
#include "pm/window_object.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <mutex>
#include <unordered_map>

namespace quildo::pm {

namespace {

// The first handles are kept for HWND_DESKTOP and HWND_TOP.
constexpr HWND kFirstHandle = 0x100;

struct Registry {
  std::mutex Lock;
  HWND Next = kFirstHandle;
  std::unordered_map<HWND, WindowObject*> Windows;
  std::unordered_map<HWND, WindowPos> FramePositions;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

HWND Register(WindowObject* window) {
  Registry& r = TheRegistry();
  std::lock_guard hold(r.Lock);
  // Counting up without reusing values keeps an old handle from naming a newer window.
  const HWND handle = r.Next++;
  r.Windows.emplace(handle, window);
  return handle;
}

}  // namespace

WindowObject::WindowObject(QWidget* widget, std::uint16_t id, HWND owner)
    : widget_(widget), id_(id), owner_(owner), handle_(Register(this)) {}

WindowObject::~WindowObject() {
  Registry& r = TheRegistry();
  // Both entries go under one lock, so no thread finds a position left by a destroyed window.
  std::lock_guard hold(r.Lock);
  r.Windows.erase(handle_);
  r.FramePositions.erase(handle_);
}

MRESULT WindowObject::Receive(ULONG, MPARAM, MPARAM) { return 0; }

void WindowObject::SetText(std::string_view) {}

std::string WindowObject::QueryText() const { return {}; }

WindowObject* FindWindow(HWND handle) {
  Registry& r = TheRegistry();
  // The lock covers the search only, not later use of the pointer.
  std::lock_guard hold(r.Lock);
  const auto it = r.Windows.find(handle);
  return it == r.Windows.end() ? nullptr : it->second;
}

void RememberFramePos(HWND handle, const WindowPos& pos) {
  Registry& r = TheRegistry();
  std::lock_guard hold(r.Lock);
  // A position stored after the destructor ran would never be erased.
  if (r.Windows.count(handle) != 0) r.FramePositions[handle] = pos;
}

std::optional<WindowPos> RememberedFramePos(HWND handle) {
  Registry& r = TheRegistry();
  std::lock_guard hold(r.Lock);
  const auto it = r.FramePositions.find(handle);
  if (it == r.FramePositions.end()) return std::nullopt;
  return it->second;
}

bool OnMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  // Before the application object exists this is false on every thread.
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace quildo::pm
