#pragma once

#include <gtest/gtest.h>

#include <QString>

class QWidget;

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pm/templates.h"
#include "pm/types.h"

namespace quildo::pm::testing {

// Lets queued events and posted messages run.
void Flush();

// Types text into widget, key by key, as a keyboard with an input method would.
void Type(QWidget* widget, const QString& text);

// A control template, for tables of controls in tests.
ControlTemplate Ctl(ControlKind kind, std::uint16_t id, int x, int y, int cx, int cy, std::uint32_t style = 0,
                    std::string text = {});

// CP932 bytes of a UTF-8 literal (test texts are written readable).
std::string Sjis(const char* utf8);

struct Message {
  HWND Window = kNullHandle;
  ULONG Id = 0;
  MPARAM Mp1 = 0;
  MPARAM Mp2 = 0;
};

// A dialog procedure that records every message; React, when set, may
// answer one itself, otherwise WinDefDlgProc does.
class Recorder {
 public:
  WindowProc Proc();
  std::vector<Message> Of(ULONG id) const;
  void Clear() { messages_.clear(); }

  std::function<std::optional<MRESULT>(const Message&)> React;

 private:
  std::vector<Message> messages_;
};

// Each test starts with no hooks and destroys the frames it opened.
class PmTest : public ::testing::Test {
 protected:
  void TearDown() override;
  // Remembers frame for destruction at the end of the test.
  HWND Keep(HWND frame);

 private:
  std::vector<HWND> frames_;
};

// A test of one frame loaded from a template, its messages recorded.
class FrameTest : public PmTest {
 protected:
  // Loads t as frame_, kept for destruction, its procedure the recorder's.
  HWND LoadFrame(const DialogTemplate& t);
  // Lets the messages of the loading run, then forgets them.
  void Settle();

  Recorder recorder_;
  HWND frame_ = kNullHandle;
};

}  // namespace quildo::pm::testing
