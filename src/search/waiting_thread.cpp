#include "search/waiting_thread.h"

#include <system_error>

namespace quildo::search {

bool WaitingThread::Start() {
  const std::lock_guard hold(mutex_);
  return StartLocked();
}

bool WaitingThread::StartLocked() {
  if (thread_.joinable()) return true;
  try {
    thread_ = std::thread(&WaitingThread::Loop, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool WaitingThread::Wake() {
  {
    const std::lock_guard hold(mutex_);
    if (!StartLocked()) return false;
    pending_ = true;
  }
  woken_.notify_one();
  return true;
}

void WaitingThread::Stop() {
  {
    const std::lock_guard hold(mutex_);
    if (!thread_.joinable()) return;
    stopping_ = true;
  }
  woken_.notify_one();
  thread_.join();
  const std::lock_guard hold(mutex_);
  stopping_ = false;
}

// A pending wake is served before a stop, as a thread of its own would
// have run to its end when joined.
void WaitingThread::Loop() {
  std::unique_lock hold(mutex_);
  for (;;) {
    woken_.wait(hold, [this] { return pending_ || stopping_; });
    if (!pending_) return;
    pending_ = false;
    hold.unlock();
    work_();
    hold.lock();
  }
}

}  // namespace quildo::search
