// What the runaway-script guard measures and the requests that stop a
// script from outside it.
//
// A script gives the engine a sign of life when it flips, asks for input
// (it then waits on the player) or returns to the engine; the guard counts
// the time since the last one against a limit (engine.ini's
// Script/RunawayLimit, 5 s unless set, 0 for none). Past it the script host
// names the script's file and line on standard error and on screen, and
// Escape then stops the game (the window's close ends the program, as
// always). F5, while the console is switched on, asks for a restart of the
// game in the same way, at any time.
// Any thread may read these; they are set on the main thread. The guard
// times on the machine's clock (MonotonicMs), which a recorded run does not
// record: its timer thread looks at moments that differ from run to run.
#pragma once

#include <cstdint>

namespace kestal {

void NoteEngineContact();
uint64_t LastEngineContactMs();

void SetRunawayLimitMs(int limit_ms);  // 0: no guard
int RunawayLimitMs();

// Whether the guard's notice is up; while it is, Escape asks to stop.
void SetRunawayNoticeShown(bool shown);
bool RunawayNoticeShown();
bool RunawayKeyDown(int host_key);  // true when the guard took the key
bool TakeRunawayStop();             // the request, once

// A stop of the running game from outside its script (F5), held until the
// next run starts: waits that the script is in (GetKey, the error screen)
// end on it.
void RequestGameStop();
bool GameStopRequested();
void ClearGameStop();

}  // namespace kestal
