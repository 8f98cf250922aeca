#include "window_layer.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "pm/hooks.h"
#include "pm/window.h"

namespace quildo::test {

void WindowLayer::SetUp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  Before();
  application_ = std::make_unique<pm::Application>(argc_, argv_);
}

void WindowLayer::TearDown() { application_.reset(); }

bool RunUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void CloseWindow(std::unique_ptr<ui::MainWindow>& window, app::DictionarySet& set) {
  if (window) {
    window->Shutdown();
    if (window->Handle() != pm::kNullHandle) pm::WinDestroyWindow(window->Handle());
  }
  window.reset();
  set.Close();
  pm::SetMessageBoxHook(nullptr);
  pm::SetDialogHook(nullptr);
  pm::SetFontDialogHook(nullptr);
}

}  // namespace quildo::test
