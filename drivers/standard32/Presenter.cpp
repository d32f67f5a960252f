#include "drivers/standard32/Presenter.h"

#include <SDL.h>

#include <cstdio>

namespace kestal::standard32 {

bool Presenter::Open(SDL_Window* window, int width, int height, const Settings& settings) {
  Close();
  if (!window || width <= 0 || height <= 0) return false;
  window_ = window;
  width_ = width;
  height_ = height;
  SDL_SetWindowSize(window, width * settings.scale, height * settings.scale);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  fullscreen_ = settings.fullscreen &&
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, settings.filter ? "linear" : "nearest");
  const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::printf("standard32: no renderer: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_RenderSetLogicalSize(renderer_, width, height);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) {
    std::printf("standard32: no texture: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_ShowWindow(window);
  return true;
}

void Presenter::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_ && fullscreen_) SDL_SetWindowFullscreen(window_, 0);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  fullscreen_ = false;
}

void Presenter::Present(const RGBA* pixels) {
  if (!renderer_) return;
  SDL_UpdateTexture(texture_, nullptr, pixels, width_ * int(sizeof(RGBA)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// A display that refuses the switch keeps the current mode; the screen stays
// usable, so that is not a failure that should end the game. Without a screen
// there is nothing to switch.
bool Presenter::ToggleFullScreen() {
  if (!window_) return true;
  const Uint32 flags = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, flags) == 0)
    fullscreen_ = !fullscreen_;
  else
    std::printf("standard32: full screen switch refused: %s\n", SDL_GetError());
  return true;
}

}  // namespace kestal::standard32
