#include "drivers/standard32/Presenter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "drivers/ScreenWindow.h"

#include <cstdio>
#include <cstring>

namespace kestal::standard32 {
namespace {

// Video drivers whose window nobody sees: nothing is gained from a GPU.
bool ShownOnADisplay() {
  const char* video = SDL_GetCurrentVideoDriver();
  return !video || (std::strcmp(video, "dummy") != 0 && std::strcmp(video, "offscreen") != 0);
}

// Whether the renderer draws on a GPU: not SDL's software renderer, and for
// OpenGL not one of Mesa's software rasterisers. The renderer's context is
// current right after it is made.
bool OnGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
    return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return true;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = get_string ? get_string(GL_RENDERER) : nullptr;
  if (!name) return true;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(reinterpret_cast<const char*>(name), software)) return false;
  return true;
}

}  // namespace

// Null when the window surface is the better way: no GPU and nearest
// scaling, which the surface path does by itself. Without a display there
// is no refresh to wait for (SDL would only sleep in its stead).
SDL_Renderer* Presenter::ChooseRenderer(const driver::Settings& settings) {
  const Uint32 vsync = settings.vsync && ShownOnADisplay() ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (settings.filter) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    return renderer ? renderer : SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (no_gpu_ || !ShownOnADisplay()) return nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer && OnGpu(renderer)) return renderer;
  if (renderer) SDL_DestroyRenderer(renderer);
  no_gpu_ = true;
  return nullptr;
}

bool Presenter::Open(SDL_Window* window, int width, int height, const driver::Settings& settings) {
  Close();
  if (!window || width <= 0 || height <= 0) return false;
  window_ = window;
  fullscreen_ = driver::SizeWindow(window, width, height, settings);
  SDL_Renderer* renderer = ChooseRenderer(settings);
  const bool ok = renderer ? renderer_.Open(renderer, width, height)
                           : surface_.Open(window, width, height);
  if (!ok) {
    std::printf("standard32: cannot present: %s\n", SDL_GetError());
    Close();
    return false;
  }
  SDL_ShowWindow(window);
  return true;
}

void Presenter::Close() {
  renderer_.Close();
  surface_.Close();
  if (window_ && fullscreen_) SDL_SetWindowFullscreen(window_, 0);
  window_ = nullptr;
  fullscreen_ = false;
}

void Presenter::Present(const RGBA* pixels) {
  if (renderer_.open())
    renderer_.Present(pixels);
  else
    surface_.Present(pixels);
}

// A refused switch leaves the screen usable, so it is not a failure that
// should end the game. Without a screen there is nothing to switch.
bool Presenter::ToggleFullScreen() {
  if (!window_) return true;
  fullscreen_ = driver::SwitchFullScreen(window_, fullscreen_, "standard32");
  return true;
}

}  // namespace kestal::standard32
