// The system millisecond clock.
#pragma once

#include <cstdint>

namespace kestal {

uint64_t GetTickCountMs();  // monotonic milliseconds

// Waits until the clock reaches due_ms, asleep: frame pacing stays exact to
// the millisecond without holding a core.
void WaitUntilMs(uint64_t due_ms);

}  // namespace kestal
