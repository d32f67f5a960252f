/*
 * Open owns the renderer from its first step, so Close, also run on failure, frees it; Present
 * uploads a whole frame and lets SDL scale it.
 */
#include "drivers/standard32/RendererOutput.h"

#include <SDL.h>

#include <cstdio>

namespace kestal::standard32 {

bool RendererOutput::Open(SDL_Renderer* renderer, int width, int height) {
  Close();
  renderer_ = renderer;
  width_ = width;
  SDL_RenderSetLogicalSize(renderer_, width, height);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) {
    std::printf("standard32: no texture: %s\n", SDL_GetError());
    Close();
    return false;
  }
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

void RendererOutput::Present(const RGBA* pixels) {
  if (!renderer_) return;
  SDL_UpdateTexture(texture_, nullptr, pixels, width_ * int(sizeof(RGBA)));
  // Clearing in black paints the bars that the scaled texture does not cover.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace kestal::standard32
