#include "drivers/standard32/RendererOutput.h"

#include <SDL.h>

#include <cstdio>

namespace kestal::standard32 {

bool RendererOutput::Open(SDL_Renderer* renderer, int width, int height) {
  Close();
  renderer_ = renderer;
  width_ = width;
  height_ = height;
  SDL_RenderSetLogicalSize(renderer_, width, height);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) {
    std::printf("standard32: no texture: %s\n", SDL_GetError());
    Close();
    return false;
  }
  // The back buffer's colours are shown as they are, its alpha ignored, as
  // the window surface shows them; SDL would blend the texture over black.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  return true;
}

void RendererOutput::Close() {
  // The texture goes first, because destroying a renderer also frees its textures and would leave
  // this pointer dangling.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

// Whole-pixel scaling while the screen fits the window; a smaller window
// gets the whole picture shrunk to fit, as the window surface path does.
// The logical size maps the mouse either way.
void RendererOutput::Present(const RGBA* pixels) {
  if (!renderer_) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_RenderSetIntegerScale(renderer_, w >= width_ && h >= height_ ? SDL_TRUE : SDL_FALSE);
  SDL_UpdateTexture(texture_, nullptr, pixels, width_ * int(sizeof(RGBA)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace kestal::standard32
