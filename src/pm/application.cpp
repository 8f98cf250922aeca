#include "pm/application.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <memory>
#include <mutex>

#include "pm/messages.h"
#include "pm/qt_translations.h"
#include "pm/window.h"

namespace quildo::pm {

namespace {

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

}  // namespace

Application::Application(int& argc, char** argv) {
  if (QCoreApplication::instance() == nullptr) {
    ownedApplication = std::make_unique<QApplication>(argc, argv);
    InstallJapaneseQtTexts();
  }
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
  ownedApplication.reset();
}

bool WinPostMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
  Queue& queue = TheQueue();
  std::lock_guard hold(queue.Lock);
  if (queue.Target == nullptr) return false;
  QCoreApplication::postEvent(queue.Target, new PostedMessage(window, message, mp1, mp2));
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
