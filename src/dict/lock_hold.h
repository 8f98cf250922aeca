#pragma once

#include <chrono>
#include <mutex>

#include "os/recursive_timed_mutex.h"

namespace quildo {

// Holds a timed mutex for a scope if it could be had within the wait. A
// request that times out is never treated as held.
class LockHold {
 public:
  LockHold(os::RecursiveTimedMutex& mutex, std::chrono::milliseconds wait)
      : mutex_(mutex), held_(mutex.try_lock_for(wait)) {}
  ~LockHold() {
    if (held_) mutex_.unlock();
  }
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;

  explicit operator bool() const { return held_; }

 private:
  os::RecursiveTimedMutex& mutex_;
  bool held_;
};

}  // namespace quildo
