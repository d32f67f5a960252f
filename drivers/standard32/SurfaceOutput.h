// Presents without a renderer: the back buffer is converted and scaled by
// whole pixels (nearest) into the window surface here, and SDL shows that
// surface directly (shared memory under X11). Without a GPU this costs a
// small part of what SDL's renderers cost, software or software GL. In full
// screen the picture is centred on black. Mouse events are mapped to screen
// pixels, as a renderer's logical size does.
#pragma once

#include <cstdint>

#include "drivers/ScreenWindow.h"
#include "graphics/Color.h"

struct SDL_Window;
struct SDL_Surface;

namespace kestal::standard32 {

class SurfaceOutput {
 public:
  bool Open(SDL_Window* window, int width, int height);
  void Close();
  void Present(const RGBA* pixels);
  bool open() const { return window_ != nullptr; }

 private:
  void Place(int window_width, int window_height);
  void Draw(const RGBA* pixels, SDL_Surface* surface) const;

  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0;
  // Where the screen lands in the window: each screen pixel becomes scale x
  // scale window pixels, or (scale 0) the window is smaller than the screen
  // and the picture is shrunk to fit.
  driver::Placement placement_;
  int scale_ = 1;
  driver::MouseMapping mouse_;
  SDL_Surface* surface_ = nullptr;  // the surface last drawn to, to see a new one
  int surface_width_ = 0, surface_height_ = 0;
};

}  // namespace kestal::standard32
