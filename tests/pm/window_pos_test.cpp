#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <thread>

#include "pm/dialog_units.h"
#include "pm/dialogs.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm/window_object.h"
#include "pm_environment.h"

namespace quildo::pm {
namespace {

using testing::Ctl;

constexpr std::uint16_t kField = 101;

class WindowPosTest : public testing::FrameTest {
 protected:
  void SetUp() override {
    DialogTemplate t{100, 108, 43, 200, 96, kFrameTitleBar | kFrameSizeBorder, "pos", {}};
    t.Controls = {Ctl(ControlKind::EntryField, kField, 5, 66, 158, 10, kStyleTabStop)};
    recorder_.React = [this](const testing::Message& m) -> std::optional<MRESULT> {
      if (m.Id == WM_WINDOWPOSCHANGED) {
        // Mp1 carries the address of two adjacent records, the new position first and the old one
        // second; both are copied while the message is handled.
        const auto* records = reinterpret_cast<const WindowPos*>(m.Mp1);
        changes_.push_back({records[0], records[1]});
      }
      // No answer of its own, so WinDefDlgProc still handles the message.
      return std::nullopt;
    };
    LoadFrame(t);
    Settle();
    // Settle forgets the recorder's messages but not this list, which React fills, so changes made
    // while loading are cleared here.
    changes_.clear();
    widget_ = FindWindow(frame_)->Widget();
    // Taken from the loaded widget's font, so the expected pixels follow whatever font the machine
    // gives.
    units_ = DialogUnits::Of(widget_->font());
  }

  WindowPos Query(HWND window) {
    WindowPos pos;
    EXPECT_TRUE(WinQueryWindowPos(window, &pos));
    return pos;
  }

  std::vector<std::pair<WindowPos, WindowPos>> changes_;  // new, old
  QWidget* widget_ = nullptr;
  DialogUnits units_;
};

// The height from which a bottom-left Y is subtracted to get Qt's top-left y.
int DesktopHeight() { return QGuiApplication::primaryScreen()->virtualGeometry().height(); }

TEST_F(WindowPosTest, TemplateUnitsBecomePixelsFromTheBottomLeft) {
  const int height = units_.YToPixels(96);
  EXPECT_EQ(widget_->width(), units_.XToPixels(200));
  // The 4 rounds to the nearest pixel. With a CharHeight of 16 this is (1536 + 4) / 8 = 192.
  EXPECT_EQ(height, (96 * units_.CharHeight + 4) / 8);
  EXPECT_EQ(widget_->height(), height);
  EXPECT_EQ(widget_->geometry().x(), units_.XToPixels(108));
  // The top edge is the desktop height less the bottom offset and the frame's own height: 1080 -
  // 86 - 192 = 802 for a desktop 1080 high and a CharHeight of 16.
  EXPECT_EQ(widget_->geometry().y(), DesktopHeight() - units_.YToPixels(43) - height);
  const WindowPos frame = Query(frame_);
  EXPECT_EQ(frame.X, units_.XToPixels(108));
  EXPECT_EQ(frame.Y, units_.YToPixels(43));

  const HWND field = WinWindowFromID(frame_, kField);
  const QWidget* fieldWidget = FindWindow(field)->Widget();
  // The same flip inside the frame: with a height of 192, an offset of 132 and a field 20 high,
  // the field's top is at 40.
  EXPECT_EQ(fieldWidget->geometry(), QRect(units_.XToPixels(5), height - units_.YToPixels(66) - units_.YToPixels(10),
                                           units_.XToPixels(158), units_.YToPixels(10)));
  const WindowPos pos = Query(field);
  EXPECT_EQ(pos.X, units_.XToPixels(5));
  EXPECT_EQ(pos.Y, units_.YToPixels(66));
}

TEST_F(WindowPosTest, ResizeTellsTheProcedureTheNewAndOldRectangleAfterPlacingTheControls) {
  const WindowPos before = Query(frame_);
  const HWND field = WinWindowFromID(frame_, kField);
  const QWidget* fieldWidget = FindWindow(field)->Widget();
  const int fieldTop = fieldWidget->y();
  int fieldTopSeen = -1;
  // Replaces SetUp's handler to read the field's top during the message; a reading after Flush
  // could not tell whether the field was placed before or after the procedure was told.
  recorder_.React = [&](const testing::Message& m) -> std::optional<MRESULT> {
    if (m.Id == WM_WINDOWPOSCHANGED) {
      const auto* records = reinterpret_cast<const WindowPos*>(m.Mp1);
      changes_.push_back({records[0], records[1]});
      fieldTopSeen = fieldWidget->y();
    }
    return std::nullopt;
  };
  // Only SWP_SIZE is given, so the zeros for X and Y must be ignored.
  ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 0, 0, before.Cx + 40, before.Cy + 30, SWP_SIZE));
  testing::Flush();
  ASSERT_EQ(changes_.size(), 1u);
  const auto& [now, old] = changes_[0];
  EXPECT_TRUE(now.Flags & SWP_SIZE);
  EXPECT_EQ(now.Cx - old.Cx, 40);
  EXPECT_EQ(now.Cy - old.Cy, 30);
  EXPECT_EQ(now.X, before.X);
  EXPECT_EQ(now.Y, before.Y);  // the bottom-left corner stays
  EXPECT_EQ(old.Cx, before.Cx);
  // The control kept its place above the bottom edge, already when told.
  EXPECT_EQ(fieldTopSeen, fieldTop + 30);
  // The field's Qt y grew by 30 with the frame, while its offset from the bottom is unchanged.
  EXPECT_EQ(Query(field).Y, units_.YToPixels(66));
}

TEST_F(WindowPosTest, MoveWithoutResizeHasNoSizeFlag) {
  const WindowPos before = Query(frame_);
  ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 30, 10, 0, 0, SWP_MOVE));
  testing::Flush();
  ASSERT_EQ(changes_.size(), 1u);
  // Compared whole, not masked, so a stray SWP_SIZE would fail.
  EXPECT_EQ(changes_[0].first.Flags, SWP_MOVE);
  const WindowPos after = Query(frame_);
  EXPECT_EQ(after.X, 30);
  EXPECT_EQ(after.Y, 10);
  EXPECT_EQ(after.Cx, before.Cx);
  EXPECT_EQ(widget_->geometry().y(), DesktopHeight() - 10 - before.Cy);
}

TEST_F(WindowPosTest, AResizeFromOutsideIsReportedToo) {
  widget_->resize(widget_->width() + 10, widget_->height());
  testing::Flush();
  ASSERT_FALSE(changes_.empty());
  // Measured from the first old width to the last new one, so the sum holds even if the resize is
  // reported in several steps.
  EXPECT_EQ(changes_.back().first.Cx - changes_.front().second.Cx, 10);
}

TEST_F(WindowPosTest, ControlsMoveAndSizePmStyle) {
  const HWND field = WinWindowFromID(frame_, kField);
  ASSERT_TRUE(WinSetWindowPos(field, HWND_TOP, 8, 20, 100, 12, SWP_MOVE | SWP_SIZE));
  EXPECT_EQ(FindWindow(field)->Widget()->geometry(), QRect(8, widget_->height() - 20 - 12, 100, 12));
  // Keeping Y at 20 while the height falls from 12 to 6 means that the widget's top must move down
  // by 6.
  ASSERT_TRUE(WinSetWindowPos(field, HWND_TOP, 0, 0, 50, 6, SWP_SIZE));
  const WindowPos pos = Query(field);
  EXPECT_EQ(pos.X, 8);
  EXPECT_EQ(pos.Y, 20);
  EXPECT_EQ(pos.Cx, 50);
}

TEST_F(WindowPosTest, AnotherThreadSeesTheFramesLastPosition) {
  ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 30, 40, 300, 200, SWP_MOVE | SWP_SIZE));
  testing::Flush();
  const WindowPos here = Query(frame_);
  WindowPos there;
  bool ok = false;
  // Starts true, as ok starts false, so neither expectation can pass unless the worker stored its
  // result.
  bool controlOk = true;
  std::thread worker([&] {
    ok = WinQueryWindowPos(frame_, &there);
    WindowPos unused;
    controlOk = WinQueryWindowPos(WinWindowFromID(frame_, kField), &unused);
  });
  worker.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(there.X, 30);
  EXPECT_EQ(there.Y, 40);
  EXPECT_EQ(there.Cx, here.Cx);
  EXPECT_EQ(there.Cy, here.Cy);
  EXPECT_FALSE(controlOk);
}

}  // namespace
}  // namespace quildo::pm
