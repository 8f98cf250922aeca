/*
 * Checks that posting a message only queues it: the recorder sees nothing until Flush or
 * RunMessageLoop runs the queue on the test's own thread. The tests open frames where they need
 * them, post from a worker or from the test itself, run the queue and then read what the recorder
 * holds. A worker is joined before the recorded messages are compared.
 */
#include <gtest/gtest.h>

#include <thread>

#include "pm/application.h"
#include "pm/dialogs.h"
#include "pm/messages.h"
#include "pm/window.h"
#include "pm_environment.h"

namespace quildo::pm {
namespace {

constexpr ULONG kDone = WM_USER + 1;

class PostingTest : public testing::FrameTest {
 protected:
  HWND Open() {
    DialogTemplate t{9, 0, 0, 100, 50, kFrameTitleBar, "post", {}};
    return LoadFrame(t);
  }
};

TEST_F(PostingTest, MessagesPostedFromAThreadArriveOnTheMainThreadInOrder) {
  const HWND frame = Open();
  std::thread worker([frame] {
    // Mp2 is the negative of Mp1, so a swapped or mismatched pair would show.
    for (MPARAM i = 1; i <= 3; ++i) EXPECT_TRUE(WinPostMsg(frame, kDone, i, -i));
  });
  worker.join();
  EXPECT_TRUE(recorder_.Of(kDone).empty());  // nothing before the queue runs
  testing::Flush();
  const auto got = recorder_.Of(kDone);
  ASSERT_EQ(got.size(), 3u);
  for (MPARAM i = 1; i <= 3; ++i) {
    EXPECT_EQ(got[i - 1].Window, frame);
    EXPECT_EQ(got[i - 1].Mp1, i);
    EXPECT_EQ(got[i - 1].Mp2, -i);
  }
}

TEST_F(PostingTest, MessagesToAWindowThatIsGoneAreDropped) {
  testing::Recorder other;
  DialogTemplate t{9, 0, 0, 100, 50, 0, "gone", {}};
  // Not passed to Keep, since the test destroys this frame itself.
  const HWND gone = WinLoadDlg(HWND_DESKTOP, other.Proc(), t, 0);
  const HWND kept = Open();
  WinPostMsg(gone, kDone, 1, 0);
  ASSERT_TRUE(WinDestroyWindow(gone));
  WinPostMsg(gone, kDone, 2, 0);
  // Its arrival shows that the queue did run, so the two messages for the other frame were dropped
  // and not just late.
  WinPostMsg(kept, kDone, 3, 0);
  testing::Flush();
  EXPECT_TRUE(other.Of(kDone).empty());
  ASSERT_EQ(recorder_.Of(kDone).size(), 1u);
  EXPECT_EQ(WinSendMsg(gone, kDone, 0, 0), 0);
  EXPECT_FALSE(WinSetDlgItemText(gone, 1, "x"));
}

TEST_F(PostingTest, QuitEndsTheMessageLoopAfterEarlierMessages) {
  const HWND frame = Open();
  std::thread worker([frame] {
    WinPostMsg(frame, kDone, 1, 0);
    WinPostMsg(frame, WM_QUIT, 0, 0);
  });
  // May start before the worker has posted anything; it has to keep waiting until WM_QUIT comes.
  RunMessageLoop();
  worker.join();
  EXPECT_EQ(recorder_.Of(kDone).size(), 1u);
  EXPECT_TRUE(recorder_.Of(WM_QUIT).empty());
}

TEST_F(PostingTest, QuitTakenBeforeTheLoopEndsItAtOnce) {
  WinPostMsg(kNullHandle, WM_QUIT, 0, 0);
  testing::Flush();
  RunMessageLoop();  // returns: the quit is already taken
  SUCCEED();
}

}  // namespace
}  // namespace quildo::pm
