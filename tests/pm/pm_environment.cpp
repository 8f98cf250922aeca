#include "pm_environment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "os/cp932.h"
#include "pm/application.h"
#include "pm/dialogs.h"
#include "pm/hooks.h"
#include "pm/window.h"

namespace quildo::pm::testing {

namespace {

// Static, because Qt needs argc and argv for as long as its application object lives.
int argc = 1;
char programName[] = "pm_tests";
char* argv[] = {programName, nullptr};

// One window layer for the whole test program.
class PmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must come before the application is created. The 0 leaves a platform already set in the
    // environment in force.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<Application>(argc, argv);
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<Application> application_;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new PmEnvironment);

}  // namespace

// More than one pass, since handling an event can post others.
void Flush() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Sends each character as the text of a key event without a key code, so it also works for
// characters that no key has.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

ControlTemplate Ctl(ControlKind kind, std::uint16_t id, int x, int y, int cx, int cy, std::uint32_t style,
                    std::string text) {
  return ControlTemplate{kind,
                         id,
                         static_cast<std::int16_t>(x),
                         static_cast<std::int16_t>(y),
                         static_cast<std::int16_t>(cx),
                         static_cast<std::int16_t>(cy),
                         style,
                         std::move(text)};
}

// A text that can't be converted fails the test but does not stop it, and yields an empty string.
std::string Sjis(const char* utf8) {
  auto bytes = os::Cp932FromUtf8(utf8);
  if (!bytes) ADD_FAILURE() << "test text not in CP932: " << utf8;
  return bytes.value_or(std::string());
}

WindowProc Recorder::Proc() {
  return [this](HWND window, ULONG id, MPARAM mp1, MPARAM mp2) -> MRESULT {
    const Message m{window, id, mp1, mp2};
    // Logged before React is asked, so answered messages show up in Of() too. React gets the local
    // copy, as messages sent from within it can move the vector's elements.
    messages_.push_back(m);
    if (React) {
      if (const auto answer = React(m)) return *answer;
    }
    return WinDefDlgProc(window, id, mp1, mp2);
  };
}

std::vector<Message> Recorder::Of(ULONG id) const {
  std::vector<Message> found;
  for (const Message& m : messages_) {
    if (m.Id == id) found.push_back(m);
  }
  return found;
}

void PmTest::TearDown() {
  // Hooks are global to the window layer and must not reach the next test.
  SetMessageBoxHook({});
  SetDialogHook({});
  for (HWND frame : frames_) WinDestroyWindow(frame);
  Flush();
}

HWND PmTest::Keep(HWND frame) {
  frames_.push_back(frame);
  return frame;
}

HWND FrameTest::LoadFrame(const DialogTemplate& t) {
  frame_ = Keep(WinLoadDlg(HWND_DESKTOP, recorder_.Proc(), t, 0));
  return frame_;
}

void FrameTest::Settle() {
  // Flushes first, or events still waiting would be recorded after the clear.
  Flush();
  recorder_.Clear();
}

}  // namespace quildo::pm::testing
