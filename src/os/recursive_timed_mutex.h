#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "os/thread_annotations.h"

namespace quildo::os {

// A mutex its owner may take again, each request matched by one release,
// and whose requests wait at most a given time. Built on a plain mutex and
// a condition variable rather than std::recursive_timed_mutex, whose timed
// wait the thread sanitizer cannot follow, so that the sanitizer checks
// everything this lock guards.
class QUILDO_CAPABILITY("mutex") RecursiveTimedMutex {
 public:
  bool try_lock_for(std::chrono::milliseconds wait) QUILDO_TRY_ACQUIRE(true) {
    std::unique_lock<std::mutex> hold(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (count_ != 0 && owner_ == me) {
      ++count_;
      return true;
    }
    // A free mutex is taken without asking the clock for the wait's end.
    if (count_ != 0 && !free_.wait_for(hold, wait, [this] { return count_ == 0; })) return false;
    owner_ = me;
    count_ = 1;
    return true;
  }
  bool try_lock() QUILDO_TRY_ACQUIRE(true) {
    std::unique_lock<std::mutex> hold(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (count_ != 0 && owner_ != me) return false;
    owner_ = me;
    ++count_;
    return true;
  }
  void lock() QUILDO_ACQUIRE() {
    std::unique_lock<std::mutex> hold(mutex_);
    const std::thread::id me = std::this_thread::get_id();
    if (count_ != 0 && owner_ == me) {
      ++count_;
      return;
    }
    free_.wait(hold, [this] { return count_ == 0; });
    owner_ = me;
    count_ = 1;
  }
  void unlock() QUILDO_RELEASE() {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (--count_ != 0) return;
    owner_ = std::thread::id();
    free_.notify_one();
  }
  // Whether the calling thread holds the mutex: for assertions where a
  // caller's hold is out of the thread-safety analysis' sight.
  bool HeldByThisThread() const {
    const std::lock_guard<std::mutex> hold(mutex_);
    return count_ != 0 && owner_ == std::this_thread::get_id();
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable free_;
  std::thread::id owner_;
  unsigned count_ = 0;
};

}  // namespace quildo::os
