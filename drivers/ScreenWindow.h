// Showing the screen in the engine's window, for the drivers that present it
// themselves (standard32, kestal_gl): sizing and centring the window, full
// screen, where the screen lands in the window, and mouse events mapped from
// window pixels to screen pixels.
#pragma once

#include <cstdint>

#include "drivers/WindowSettings.h"

struct SDL_Window;
union SDL_Event;

namespace kestal::driver {

// Where the screen shows in an area, in that area's pixels.
struct Placement {
  int x = 0, y = 0, width = 1, height = 1;
};

// The largest whole multiple of an sw x sh screen that fits an aw x ah area,
// centred; an area smaller than the screen gets the screen shrunk to fit,
// keeping its shape, so the whole picture stays in sight.
Placement Fit(int sw, int sh, int aw, int ah);

// Sizes the window to the screen times the scale and centres it, switching
// to desktop full screen when the settings ask. True when in full screen.
bool SizeWindow(SDL_Window* window, int width, int height, const Settings& settings);

// Switches the window into or out of full screen. A display that refuses
// keeps the current mode; the refusal is printed under the driver's name.
// Returns whether the window is now in full screen.
bool SwitchFullScreen(SDL_Window* window, bool fullscreen, const char* driver);

// While started, maps the mouse events of one window to screen pixels by the
// placement last given, before the engine sees them. Coordinates off the
// screen are left for the window code to clamp.
class MouseMapping {
 public:
  void Start(SDL_Window* window, int width, int height);
  void Stop();
  void Place(const Placement& in_window) { placement_ = in_window; }

 private:
  static int Map(void* self, SDL_Event* event);

  bool started_ = false;
  uint32_t window_id_ = 0;
  int width_ = 1, height_ = 1;
  Placement placement_;
};

}  // namespace kestal::driver
