#include "pm/application.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <memory>
#include <mutex>

#include "os/sanitizer.h"
#include "pm/clipboard.h"
#include "pm/color_scheme.h"
#include "pm/messages.h"
#include "pm/qt_translations.h"
#include "pm/window.h"

#ifdef QUILDO_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace quildo::pm {

namespace {

// Qt's queue hands a posted event to the main thread under Qt's own lock,
// which the thread sanitizer cannot see, Qt not being built with it. These
// tell it of the hand-off, so that it still watches everything else the
// event carries; they do nothing in other builds.
void HandOver([[maybe_unused]] QEvent* event) {
#ifdef QUILDO_THREAD_SANITIZER
  __tsan_release(event);
#endif
}
void TakeOver([[maybe_unused]] QEvent* event) {
#ifdef QUILDO_THREAD_SANITIZER
  __tsan_acquire(event);
#endif
}

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage : public QEvent {
 public:
  PostedMessage(HWND window, ULONG message, MPARAM mp1, MPARAM mp2)
      : QEvent(kPostedMessageEvent), Window(window), Message(message), Mp1(mp1), Mp2(mp2) {}
  HWND Window;
  ULONG Message;
  MPARAM Mp1;
  MPARAM Mp2;
};

struct LoopState {
  QEventLoop* Running = nullptr;
  bool QuitPending = false;
};

LoopState& TheLoop() {
  static LoopState state;
  return state;
}

void TakeQuit() {
  LoopState& loop = TheLoop();
  if (loop.Running != nullptr) {
    loop.Running->exit(0);
  } else {
    loop.QuitPending = true;
  }
}

// Lives on the main thread and hands posted messages to their windows. The
// handle is looked up only now, so a window destroyed meanwhile gets nothing.
class Dispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    TakeOver(e);
    if (e->type() != kPostedMessageEvent) return QObject::event(e);
    const auto* posted = static_cast<const PostedMessage*>(e);
    if (posted->Message == WM_QUIT) {
      TakeQuit();
    } else {
      WinSendMsg(posted->Window, posted->Message, posted->Mp1, posted->Mp2);
    }
    return true;
  }
};

// The dispatcher, guarded so that a worker posting during shut-down finds
// either a living dispatcher or none.
struct Queue {
  std::mutex Lock;
  Dispatcher* Target = nullptr;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

std::unique_ptr<QApplication> ownedApplication;
std::unique_ptr<ColorSchemeFollower> colorScheme;

}  // namespace

Application::Application(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    ownedApplication = std::make_unique<QApplication>(argc, argv);
    InstallJapaneseQtTexts();
  }
  WatchSelectionChanges();
  colorScheme = std::make_unique<ColorSchemeFollower>();
  Queue& queue = TheQueue();
  std::lock_guard hold(queue.Lock);
  queue.Target = new Dispatcher;
  TheLoop() = LoopState{};
}

Application::~Application() {
  Queue& queue = TheQueue();
  {
    std::lock_guard hold(queue.Lock);
    delete queue.Target;
    queue.Target = nullptr;
  }
  colorScheme.reset();
  ownedApplication.reset();
}

bool WinPostMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  Queue& queue = TheQueue();
  std::lock_guard hold(queue.Lock);
  if (queue.Target == nullptr) return false;
  auto* event = new PostedMessage(window, message, mp1, mp2);
  HandOver(event);
  QCoreApplication::postEvent(queue.Target, event);
  return true;
}

void RunMessageLoop() {
  LoopState& loop = TheLoop();
  if (loop.QuitPending) {
    loop.QuitPending = false;
    return;
  }
  QEventLoop events;
  loop.Running = &events;
  events.exec();
  loop.Running = nullptr;
}

}  // namespace quildo::pm
