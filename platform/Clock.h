// The system millisecond clock.
#pragma once

#include <cstdint>

namespace kestal {

uint64_t GetTickCountMs();  // monotonic milliseconds

// Waits until the clock reaches due_ms: sleeps while more than about 2 ms
// remain, then spins, so frame pacing stays exact without holding a core.
void WaitUntilMs(uint64_t due_ms);

}  // namespace kestal
