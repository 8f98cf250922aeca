#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quildo::search {

// A thread that sleeps until it is woken and then runs its work once, kept
// from one wake to the next: starting a thread for every keystroke cost more
// than the look-up it ran.
class WaitingThread {
 public:
  explicit WaitingThread(std::function<void()> work) : work_(std::move(work)) {}
  ~WaitingThread() { Stop(); }
  WaitingThread(const WaitingThread&) = delete;
  WaitingThread& operator=(const WaitingThread&) = delete;

  // Starts the thread to wait, so that the first wake does not pay for it;
  // false when it cannot be started (Wake tries again).
  bool Start();
  // The work runs once more, on the thread; the thread starts now if it is
  // not running. False when it cannot be started: the work does not run.
  bool Wake();
  // Returns once a work woken for has run and the thread has ended; the
  // next Wake starts it again.
  void Stop();

 private:
  bool StartLocked();
  void Loop();

  const std::function<void()> work_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quildo::search
