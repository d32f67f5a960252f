#include "platform/Clock.h"

#include <errno.h>
#include <time.h>

#include "platform/Outside.h"

namespace kestal {

uint64_t MonotonicMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
}

uint64_t GetTickCountMs() { return outside::GameClockMs(); }

// The clock reads due_ms from the first nanosecond of that millisecond on,
// so one sleep to that instant ends the wait: one wake-up per frame, where
// polling the last milliseconds woke the thread dozens of times. The game's
// clock runs the machine's plus an offset (after a replay handed over).
void WaitUntilMs(uint64_t due_ms) {
  uint64_t machine = 0;
  if (!outside::MachineTime(due_ms, machine)) return;
  const timespec due{time_t(machine / 1000u), long(machine % 1000u) * 1000000L};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
  }
}

double TimeOfDayUs(double machine_us) { return outside::TimeOfDayUs(machine_us); }

}  // namespace kestal
