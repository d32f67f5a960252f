// Shows the back buffer in the engine's window: an SDL renderer with one
// streaming texture (RGBA bytes in memory order), integer-scaled to the
// window. Mouse events are reported in screen pixels through the renderer's
// logical size.
#pragma once

#include "drivers/standard32/Settings.h"
#include "graphics/Color.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kestal::standard32 {

class Presenter {
 public:
  bool Open(SDL_Window* window, int width, int height, const Settings& settings);
  void Close();
  void Present(const RGBA* pixels);
  bool ToggleFullScreen();
  bool open() const { return renderer_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
};

}  // namespace kestal::standard32
