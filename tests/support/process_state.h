#pragma once

// What a running process is doing, as /proc tells it, for tests that wait
// for a program to get somewhere instead of waiting a fixed time.

#include <sys/types.h>

namespace quildo::test {

// Whether every thread of pid sleeps and its main thread waits in poll,
// select or epoll: a program that has nothing left to do until its user or
// another program acts. Where /proc keeps the system call to itself, the
// threads' states alone decide.
bool WaitsForInput(pid_t pid);

// Whether pid has ended, reaped or not.
bool Ended(pid_t pid);

// Whether the single-threaded pid sleeps in the system call numbered call,
// such as a write to a full pipe; the same fallback.
bool SleepsIn(pid_t pid, long call);

}  // namespace quildo::test
