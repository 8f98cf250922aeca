#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/dictionary_set.h"
#include "pm/application.h"
#include "ui/main_window.h"

namespace quildo::test {

// The window layer of a test program on the offscreen platform (no screen
// is needed): made before the first test, ended after the last. Before runs
// first, for what must be set before the toolkit starts.
class WindowLayer : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 protected:
  virtual void Before() {}

 private:
  int argc_ = 1;
  char name_[8] = "quildo";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<pm::Application> application_;
};

// Lets the window handle what its workers post until done says so; false
// when ten seconds pass first.
bool RunUntil(const std::function<bool()>& done);

// Ends a case's window and its dictionaries, and takes the hooks that
// answered its boxes and dialogs away.
void CloseWindow(std::unique_ptr<ui::MainWindow>& window, app::DictionarySet& set);

}  // namespace quildo::test
