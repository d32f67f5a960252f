#include "platform/Clock.h"

#include <errno.h>
#include <time.h>

namespace kestal {

uint64_t GetTickCountMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
}

// The clock reads due_ms from the first nanosecond of that millisecond on,
// so one sleep to that instant ends the wait: one wake-up per frame, where
// polling the last milliseconds woke the thread dozens of times.
void WaitUntilMs(uint64_t due_ms) {
  const timespec due{time_t(due_ms / 1000u), long(due_ms % 1000u) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
}

}  // namespace kestal
