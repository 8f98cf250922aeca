#pragma once

namespace quildo::pm {

// The window layer of one program run: the Qt application (made here unless
// one exists, with Qt's own texts in Japanese), its palette kept to the
// desktop's light or dark choice, and the queue that WinPostMsg feeds. One
// at a time, on the main thread. Destroy the frames before it ends.
class Application {
 public:
  // argc and argv must outlive the object, as Qt keeps them.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
};

// Takes and dispatches messages until WM_QUIT is taken from the queue; a
// WM_QUIT posted before the call ends it at once.
void RunMessageLoop();

}  // namespace quildo::pm
