// Presents without a renderer: the back buffer is converted and scaled by
// whole pixels (nearest) into the window surface here, and SDL shows that
// surface directly (shared memory under X11). Without a GPU this costs a
// small part of what SDL's renderers cost, software or software GL. In full
// screen the picture is centred on black. Mouse events are mapped to screen
// pixels by an event watch, as a renderer's logical size does.
#pragma once

#include <cstdint>

#include "graphics/Color.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace kestal::standard32 {

class SurfaceOutput {
 public:
  bool Open(SDL_Window* window, int width, int height);
  void Close();
  void Present(const RGBA* pixels);
  bool open() const { return window_ != nullptr; }

 private:
  // Where the screen lands in the window: each screen pixel becomes scale x
  // scale window pixels from (x, y); a window smaller than the screen shows
  // only its first columns and rows.
  struct Placement {
    int scale = 1, x = 0, y = 0, columns = 0, rows = 0;
  };
  Placement Place(int window_width, int window_height) const;
  static int MapMouse(void* self, SDL_Event* event);
  void Draw(const RGBA* pixels, SDL_Surface* surface) const;

  SDL_Window* window_ = nullptr;
  uint32_t window_id_ = 0;
  int width_ = 0, height_ = 0;
  Placement placement_;
  SDL_Surface* surface_ = nullptr;  // the surface last drawn to, to see a new one
  int surface_width_ = 0, surface_height_ = 0;
};

}  // namespace kestal::standard32
