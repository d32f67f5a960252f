// Shows the back buffer in the engine's window, integer-scaled, through an
// SDL renderer when the machine has a GPU (or linear filtering is asked
// for), otherwise by drawing into the window surface, which costs far less
// than any renderer without a GPU. Either way mouse events reach the engine
// in screen pixels.
#pragma once

#include "drivers/standard32/RendererOutput.h"
#include "drivers/standard32/Settings.h"
#include "drivers/standard32/SurfaceOutput.h"
#include "graphics/Color.h"

struct SDL_Window;
struct SDL_Renderer;

namespace kestal::standard32 {

class Presenter {
 public:
  bool Open(SDL_Window* window, int width, int height, const Settings& settings);
  void Close();
  void Present(const RGBA* pixels);
  bool ToggleFullScreen();
  bool open() const { return renderer_.open() || surface_.open(); }

 private:
  SDL_Renderer* ChooseRenderer(const Settings& settings);

  SDL_Window* window_ = nullptr;
  RendererOutput renderer_;
  SurfaceOutput surface_;
  bool fullscreen_ = false;
  bool no_gpu_ = false;  // found once, so a mode change does not look again
};

}  // namespace kestal::standard32
