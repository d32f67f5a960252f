// The main window and its events. There is no message loop: events are only
// handled inside PumpMessages, at most four window events per call, by
// whoever needs input or a responsive window (input queries, every eighth
// flip, long scripts). Joystick events come through the same entry but do
// not count against the four: a stick moving sends many, and they must not
// hold back the keys. The pump also sends what waits in the sockets' send
// queues.
//
// Engine hot keys never reach games: F10 toggles full screen, F11 the frame
// counter, F12 requests a screenshot, and Alt+F4 or closing the window quits.
// With the console switched on (the game maker's switch, platform/Console.h)
// F5 restarts the game, the console's key opens its overlay, and while that
// is open every other key goes to it; switched off, those keys are the
// game's.
#include "platform/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/Console.h"
#include "platform/Flip.h"
#include "platform/Input.h"
#include "platform/Outside.h"
#include "platform/RunawayGuard.h"
#include "platform/VideoDriver.h"
#include "platform/network/Network.h"

namespace kestal {
namespace {

SDL_Window* g_window = nullptr;
void (*g_teardown)() = nullptr;
std::function<void()> g_restart;

constexpr int kVkF4 = 0x73, kVkF5 = 0x74, kVkF10 = 0x79, kVkF11 = 0x7A, kVkF12 = 0x7B;

}  // namespace

int ScancodeToVirtualKey(int scancode) {
  const auto s = SDL_Scancode(scancode);
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 0x41 + (s - SDL_SCANCODE_A);
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return 0x31 + (s - SDL_SCANCODE_1);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return 0x70 + (s - SDL_SCANCODE_F1);
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return 0x61 + (s - SDL_SCANCODE_KP_1);
  switch (s) {
    case SDL_SCANCODE_0:
      return 0x30;
    case SDL_SCANCODE_KP_0:
      return 0x60;
    case SDL_SCANCODE_ESCAPE:
      return 0x1B;
    case SDL_SCANCODE_GRAVE:
      return 0xC0;
    case SDL_SCANCODE_MINUS:
      return 0xBD;
    case SDL_SCANCODE_EQUALS:
      return 0xBB;
    case SDL_SCANCODE_BACKSPACE:
      return 0x08;
    case SDL_SCANCODE_TAB:
      return 0x09;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return 0x12;
    case SDL_SCANCODE_SPACE:
      return 0x20;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0xDB;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0xDD;
    case SDL_SCANCODE_SEMICOLON:
      return 0xBA;
    case SDL_SCANCODE_APOSTROPHE:
      return 0xDE;
    case SDL_SCANCODE_COMMA:
      return 0xBC;
    case SDL_SCANCODE_PERIOD:
      return 0xBE;
    case SDL_SCANCODE_SLASH:
      return 0xBF;
    case SDL_SCANCODE_BACKSLASH:
      return 0xDC;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 0x0D;
    case SDL_SCANCODE_INSERT:
      return 0x2D;
    case SDL_SCANCODE_DELETE:
      return 0x2E;
    case SDL_SCANCODE_HOME:
      return 0x24;
    case SDL_SCANCODE_END:
      return 0x23;
    case SDL_SCANCODE_PAGEUP:
      return 0x21;
    case SDL_SCANCODE_PAGEDOWN:
      return 0x22;
    case SDL_SCANCODE_UP:
      return 0x26;
    case SDL_SCANCODE_RIGHT:
      return 0x27;
    case SDL_SCANCODE_DOWN:
      return 0x28;
    case SDL_SCANCODE_LEFT:
      return 0x25;
    default:
      return 0;
  }
}

namespace {

void HandleKeyDown(const SDL_KeyboardEvent& key) {
  int vk = ScancodeToVirtualKey(key.keysym.scancode);
  if (vk == kVkF4 && (key.keysym.mod & KMOD_ALT)) QuitProgram();
  if (vk == kVkF5 && ConsoleSwitchedOn()) {
    if (g_restart && !key.repeat) g_restart();
    return;
  }
  switch (vk) {
    case kVkF10:
      if (!ToggleFullScreen()) QuitProgram();
      break;
    case kVkF11:
      ToggleFPSDisplay();
      break;
    case kVkF12:
      RequestScreenshot();
      break;
    default:
      if (!RunawayKeyDown(vk) && !ConsoleKeyDown(vk)) OnKeyDown(vk);
  }
}

void HandleKeyUp(const SDL_KeyboardEvent& key) {
  int vk = ScancodeToVirtualKey(key.keysym.scancode);
  if (vk == kVkF5 && ConsoleSwitchedOn()) return;
  if (vk != kVkF11 && vk != kVkF12) OnKeyUp(vk);
}

// Limits a coordinate to 0..size-1: with a size of 320, 320 becomes 319 and -5 becomes 0. While no
// screen mode is set the size is 0, and only the lower bound applies.
int ClampToScreen(int v, int size) {
  if (v < 0) return 0;
  return size > 0 && v >= size ? size - 1 : v;
}

// Joystick devices, their axes and buttons; false for any other event.
bool HandleJoystickEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEADDED:
      OnJoystickAdded(e.jdevice.which);
      return true;
    case SDL_JOYDEVICEREMOVED:
      OnJoystickRemoved(e.jdevice.which);
      return true;
    case SDL_JOYAXISMOTION:
      OnJoystickAxis(e.jaxis.which, e.jaxis.axis, e.jaxis.value);
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      OnJoystickButton(e.jbutton.which, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      OnControllerAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      OnControllerButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return e.type >= SDL_JOYAXISMOTION && e.type < SDL_FINGERDOWN;
  }
}

void HandleWindowEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      QuitProgram();
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) QuitProgram();
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(e.key);
      break;
    case SDL_KEYUP:
      HandleKeyUp(e.key);
      break;
    case SDL_TEXTINPUT:
      ConsoleText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      SDL_ShowCursor(SDL_DISABLE);
      StoreMousePosition(ClampToScreen(e.motion.x, GetScreenWidth()),
                         ClampToScreen(e.motion.y, GetScreenHeight()));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = e.button.button == SDL_BUTTON_LEFT     ? MOUSE_LEFT
                   : e.button.button == SDL_BUTTON_MIDDLE ? MOUSE_MIDDLE
                   : e.button.button == SDL_BUTTON_RIGHT  ? MOUSE_RIGHT
                                                          : -1;
      if (button < 0) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) SDL_CaptureMouse(SDL_TRUE);
      SetMouseButton(button, down);
      if (!down) SDL_CaptureMouse(SDL_FALSE);
      break;
    }
    default:
      break;
  }
}

// The one entry of every event: true when it counts against the four a pump
// handles.
bool HandleEvent(const SDL_Event& e) {
  if (HandleJoystickEvent(e)) return false;
  HandleWindowEvent(e);
  return true;
}

// Ends the process after the common teardown.
[[noreturn]] void EndProcess(const std::string* message, int code) {
  if (g_teardown) g_teardown();
  DestroyMainWindow();
  if (message) {
    PumpMessages();
    ShowMessageBox(*message);
  }
  std::fflush(stdout);
  std::_Exit(outside::ExitCode(code));
}

// libwayland writes to standard error when it has no runtime directory to
// find a compositor in, and SDL then tries its next video driver anyway.
// With no XDG_RUNTIME_DIR, no absolute WAYLAND_DISPLAY and no socket handed
// over, there is no Wayland to reach: SDL is given its drivers without it,
// unless the user named the drivers.
void SkipUnreachableWayland() {
  auto absolute = [](const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/';
  };
  if (std::getenv("SDL_VIDEODRIVER") || std::getenv("WAYLAND_SOCKET") ||
      absolute("XDG_RUNTIME_DIR") || absolute("WAYLAND_DISPLAY"))
    return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name != "wayland") drivers += (drivers.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

bool RegisterWindowClass() {
  SkipUnreachableWayland();
  return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool CreateMainWindow() {
  // Only these events matter; everything else would eat the four-event budget.
  for (Uint32 type : {SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_KEYMAPCHANGED, SDL_MOUSEWHEEL})
    SDL_EventState(type, SDL_IGNORE);
  g_window = SDL_CreateWindow("Kestal " KESTAL_VERSION, SDL_WINDOWPOS_UNDEFINED,
                              SDL_WINDOWPOS_UNDEFINED, 320, 240, SDL_WINDOW_SHOWN);
  if (!g_window) return false;
  // Keys are read from scancodes and KeyToText makes the characters, so SDL's text input is not
  // needed.
  SDL_StopTextInput();
  return true;
}

void DestroyMainWindow() {
  if (!g_window) return;
  SDL_DestroyWindow(g_window);
  g_window = nullptr;
}

SDL_Window* MainWindow() { return g_window; }

bool RequireMainWindowFlags(uint32_t flags) {
  if (!g_window) {
    std::fprintf(stderr, "No window for the video driver\n");
    return false;
  }
  const Uint32 now = SDL_GetWindowFlags(g_window);
  // Every requested bit must be present, not just one of them. A request of 0 keeps the window as
  // it is.
  if ((now & flags) == flags) return true;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(g_window, &x, &y);
  SDL_GetWindowSize(g_window, &w, &h);
  const Uint32 shown = now & SDL_WINDOW_SHOWN ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  // The old window must still exist here, as the title string belongs to it. Destroying it only
  // after the new one is made also leaves g_window usable when creation fails.
  SDL_Window* made = SDL_CreateWindow(SDL_GetWindowTitle(g_window), x, y, w, h, flags | shown);
  if (!made) {
    std::fprintf(stderr, "The window cannot be made for the video driver: %s\n", SDL_GetError());
    return false;
  }
  SDL_DestroyWindow(g_window);
  g_window = made;
  return true;
}

void PumpMessages() {
  DrainSockets();  // queued socket writes go out whenever the window is served
  if (outside::Active()) return outside::Pump(HandleEvent);
  SDL_Event e;
  for (int handled = 0; handled < 4 && SDL_PollEvent(&e);)
    if (HandleEvent(e)) ++handled;
}

void PumpWindow() {
  if (!outside::Active()) return PumpMessages();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) == 1) HandleEvent(e);
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1)
    if (e.window.event == SDL_WINDOWEVENT_CLOSE) HandleEvent(e);
}

bool SetWindowTitle(const std::string& title) {
  if (!g_window) return false;
  SDL_SetWindowTitle(g_window, title.c_str());
  return true;
}

void ShowMessageBox(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  // The box has no parent window, so it can be shown after the main window has been destroyed, as
  // EndProcess does.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Kestal", text.c_str(), nullptr);
}

void SetTeardown(void (*teardown)()) { g_teardown = teardown; }
void SetRestartKeyHandler(std::function<void()> restart) { g_restart = std::move(restart); }

void FatalError(const std::string& message) { EndProcess(&message, 1); }
void QuitProgram() { EndProcess(nullptr, 0); }
void EndProgram(int code) { EndProcess(nullptr, code); }

}  // namespace kestal
