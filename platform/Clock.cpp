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
    if (due_ms - now > 2) {
      timespec pause{0, long(due_ms - now - 2) * 1000000L};
      nanosleep(&pause, nullptr);
    }
  }
}

}  // namespace kestal
