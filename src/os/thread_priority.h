#pragma once

namespace quildo::os {

enum class BackgroundPriority { Idle, Nice, Unchanged };

// Puts the calling thread, and only it, at the lowest scheduling priority:
// SCHED_IDLE, or nice 19 where that is refused. Says which it got.
BackgroundPriority LowerThisThreadPriority();

// The calling thread's priority as LowerThisThreadPriority would report
// it: Idle under SCHED_IDLE, Nice at nice 19, else Unchanged.
BackgroundPriority ThisThreadPriority();

}  // namespace quildo::os
