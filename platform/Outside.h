// What a run reads from outside the game: the game's clock and the time of
// day, the window's events, the joysticks and, through engine/, files written
// before, listings, sounds' positions and the network. Normally all of it is
// read live. A run started with -record writes every reading to a recording
// as it is taken, with a hash of every shown frame and written file; -replay
// gives the readings back in the same order, so the run is the same run,
// and compares the hashes as it goes, stopping at the first difference; a
// plain-text input script (platform/InputScript.h) gives its events at their
// frames over a virtual clock, so a play-through runs the same every time and
// as fast as the machine allows.
//
// A frame is one shown picture: the count of engine flips. Events are
// recorded with the pump that delivered them, so a replay delivers each at
// the same point of the same frame. Everything runs on the main thread; the
// clock of the engine's own timers (MonotonicMs: the collector's) is not the
// game's and is never recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/Recording.h"

union SDL_Event;

namespace kestal {

struct InputScript;

namespace outside {

enum class Mode { kLive, kRecord, kReplay, kScript };
Mode CurrentMode();
inline bool Active() { return CurrentMode() != Mode::kLive; }
// Readings come from a recording or a script, not from the machine.
inline bool Feeds() { return CurrentMode() == Mode::kReplay || CurrentMode() == Mode::kScript; }

struct Setup {
  std::string path;                    // the recording or the script
  std::vector<std::string> arguments;  // the command line, less -record and its file
  long until = 0;                      // a replay stops at this frame; 0: at its end
  std::string driver;                  // the configured video driver
  unsigned seed = 0;                   // the random seed start-up chose
};

// Set up by the shell before the first game runs; false with the reason.
bool StartRecording(const Setup& setup, std::string& error);
bool StartReplay(const Setup& setup, const std::string& bytes, std::string& error);
bool StartScript(const Setup& setup, const InputScript& script, std::string& error);
// The command line of the recorded run, less -record and its file.
const std::vector<std::string>& RecordedArguments();
// Writes the end of a recording, or says how a replay ended. At teardown.
void Finish();
// The exit code the process ends with: a replay that differed ends with 3.
int ExitCode(int code);

// --- platform/ ---
uint64_t GameClockMs();
// The machine's time at which the game's clock reads due_ms; false when a
// wait is not made (the game's clock is not the machine's).
bool MachineTime(uint64_t due_ms, uint64_t& machine_ms);
double TimeOfDayUs(double live_us);  // the script runtime's Date
// handle: the window's event entry, true when an event counts against the
// four a pump handles.
void Pump(bool (*handle)(const SDL_Event&));
void PollJoysticks(std::vector<JoystickReading>& sticks);  // the live readings in, the run's out
void Frame();                                              // each flip, before presenting
void ScreenSize(int width, int height);

// --- engine/ ---
void Game(const std::string& directory, const std::string& hash);
std::vector<std::string> Listing(const std::function<std::vector<std::string>()>& live);
// A file the game reads that the game may also write (save files, raw
// files): found or not, and its bytes.
bool FileRead(const std::function<bool(std::string&)>& live, std::string& bytes);
void FileWritten(const std::string& path, const std::string& bytes);
// Whether writes reach the disk: not in a replay, which checks them only.
bool WritesFiles();
int64_t Value(ValueSource source, const std::function<int64_t()>& live);
void Marker(const std::string& name);
// Ends the process as a test: "Test passed" and exit code 0, or "Test
// failed: <message>" and exit code 2.
[[noreturn]] void EndTest(bool passed, const std::string& message);

}  // namespace outside
}  // namespace kestal
