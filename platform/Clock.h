// The clocks. The game's clock is what scripts (GetTime), frame pacing and
// the map engine read: the machine's monotonic milliseconds, except while a
// run is recorded, replayed or scripted (platform/Outside.h). The engine's
// own timers, which no game sees, read MonotonicMs.
#pragma once

#include <cstdint>

namespace kestal {

uint64_t GetTickCountMs();  // the game's clock, in milliseconds
uint64_t MonotonicMs();     // the machine's

// Waits until the game's clock reaches due_ms, asleep: frame pacing stays
// exact to the millisecond without holding a core. A replay or a scripted
// run does not wait.
void WaitUntilMs(uint64_t due_ms);

// The time of day in microseconds since 1970 as the scripts' Date sees it,
// given the machine's.
double TimeOfDayUs(double machine_us);

}  // namespace kestal
