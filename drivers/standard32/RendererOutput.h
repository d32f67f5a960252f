// Presents through an SDL renderer: one streaming texture (RGBA bytes in
// memory order) integer-scaled to the window, letterboxed in full screen.
// The renderer's logical size maps mouse events to screen pixels.
#pragma once

#include "graphics/Color.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace kestal::standard32 {

class RendererOutput {
 public:
  // Takes over renderer (which draws to the window); false when the texture
  // cannot be made, with the renderer destroyed.
  bool Open(SDL_Renderer* renderer, int width, int height);
  void Close();
  void Present(const RGBA* pixels);
  bool open() const { return renderer_ != nullptr; }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
};

}  // namespace kestal::standard32
