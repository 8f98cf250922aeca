#include "os/thread_priority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quildo::os {

namespace {

constexpr int kLowestNice = 19;

// On Linux both calls act on one thread when given its thread id (0 is the
// caller), not on the whole process.
id_t ThisThread() { return static_cast<id_t>(::gettid()); }

}  // namespace

BackgroundPriority LowerThisThreadPriority() {
  const sched_param param{};
  if (::sched_setscheduler(0, SCHED_IDLE, &param) == 0) return BackgroundPriority::Idle;
  if (::setpriority(PRIO_PROCESS, ThisThread(), kLowestNice) == 0) return BackgroundPriority::Nice;
  return BackgroundPriority::Unchanged;
}

BackgroundPriority ThisThreadPriority() {
  if (::sched_getscheduler(0) == SCHED_IDLE) return BackgroundPriority::Idle;
  if (::getpriority(PRIO_PROCESS, ThisThread()) == kLowestNice) return BackgroundPriority::Nice;
  return BackgroundPriority::Unchanged;
}

}  // namespace quildo::os
