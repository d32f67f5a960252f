#include "platform/Clock.h"

#include <time.h>

namespace kestal {

uint64_t GetTickCountMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
}

void WaitUntilMs(uint64_t due_ms) {
  for (;;) {
    uint64_t now = GetTickCountMs();
    if (now >= due_ms) return;
    // The last two milliseconds are polled in 50 us naps: a pure spin there
    // would cost over a tenth of a core at 60 frames a second.
    timespec pause{0, due_ms - now > 2 ? long(due_ms - now - 2) * 1000000L : 50000L};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace kestal
