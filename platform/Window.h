// The one main window, the message pump and the two ways to end the process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;

namespace kestal {

bool RegisterWindowClass();  // brings up the window system
bool CreateMainWindow();     // titled "Kestal " KESTAL_VERSION
void DestroyMainWindow();
SDL_Window* MainWindow();  // null when there is none
// Gives the main window the SDL window flags a video driver asks for
// (SDL_WINDOW_OPENGL). SDL cannot add such a flag to a window, so a window
// that lacks one is replaced by a new one with the same title, place, size
// and visibility, before anything is drawn in it. False, with SDL's reason
// on standard error, when there is no window or the new one cannot be made;
// the old one then stays.
bool RequireMainWindowFlags(uint32_t flags);

// Handles at most four pending window events.
void PumpMessages();
// For pumps at moments that differ from run to run (the script runtime's
// timer): while a run is recorded or replayed only the window's close is
// handled, and other events wait for the next PumpMessages; otherwise the
// same as PumpMessages.
void PumpWindow();
// Physical key (US layout, an SDL scancode) to the host virtual-key code the
// key tables use; 0 for keys that have none.
int ScancodeToVirtualKey(int scancode);
bool SetWindowTitle(const std::string& title);

// Shows a message box captioned "Kestal" (and writes the text to standard
// error, since headless runs have no box).
void ShowMessageBox(const std::string& text);

// The start-up code names what FatalError and QuitProgram must tear down
// (network, input, audio, video driver), in that order, before the window.
void SetTeardown(void (*teardown)());

// What F5 does while the console is switched on: the engine restarts the
// running game (null: nothing).
void SetRestartKeyHandler(std::function<void()> restart);

// Tear down network, input, audio, video driver and window, then exit.
[[noreturn]] void FatalError(const std::string& message);  // exit code 1
[[noreturn]] void QuitProgram();                           // exit code 0
[[noreturn]] void EndProgram(int code);  // QuitProgram's teardown, with another exit code

}  // namespace kestal
