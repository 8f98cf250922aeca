#pragma once

#include <chrono>
#include <mutex>

#include "os/recursive_timed_mutex.h"
#include "os/thread_annotations.h"

namespace quildo {

// Holds a timed mutex for a scope if it could be had within the wait. A
// request that times out is never treated as held: every hold is tested
// (if (!hold) return ...) before anything the mutex guards is touched. To
// the thread-safety analysis the mutex is held from here to the scope's
// end, which is so on every path that goes past that test.
class QUILDO_SCOPED_CAPABILITY LockHold {
 public:
  LockHold(os::RecursiveTimedMutex& mutex, std::chrono::milliseconds wait) QUILDO_ACQUIRE(mutex)
      : mutex_(mutex), held_(mutex.try_lock()) {
    if (held_) return;
    waited_ = true;
    held_ = mutex.try_lock_for(wait);
  }
  ~LockHold() QUILDO_RELEASE() {
    if (held_) mutex_.unlock();
  }
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;

  explicit operator bool() const { return held_; }
  // Whether the mutex was not free at once, so that the request may have
  // waited for it.
  bool Waited() const { return waited_; }

 private:
  os::RecursiveTimedMutex& mutex_;
  bool held_;
  bool waited_ = false;
};

// Holds a mutex for a scope, waiting as long as it takes: for the short
// reads of a dictionary's state that have no way to report a timeout.
class QUILDO_SCOPED_CAPABILITY UntimedHold {
 public:
  explicit UntimedHold(os::RecursiveTimedMutex& mutex) QUILDO_ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~UntimedHold() QUILDO_RELEASE() { mutex_.unlock(); }
  UntimedHold(const UntimedHold&) = delete;
  UntimedHold& operator=(const UntimedHold&) = delete;

 private:
  os::RecursiveTimedMutex& mutex_;
};

}  // namespace quildo
