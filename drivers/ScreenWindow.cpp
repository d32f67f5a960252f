/*
 * Places the screen inside a window and turns mouse positions in that window back into screen
 * pixels. Fit computes a placement, which the caller hands to MouseMapping::Place; from then on an
 * SDL event watch rewrites mouse events with it. Start must precede Place, since it resets the
 * placement to one window pixel per screen pixel.
 */
#include "drivers/ScreenWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace kestal::driver {
namespace {

// A window coordinate to a screen coordinate along one axis, rounding down.
int ToScreen(int v, int offset, int shown, int size) {
  // Plain division would round -1/2 to 0 and put a point just left of the screen on column 0; with
  // d = -320 and shown = 640 this gives -959 / 640 = -1.
  const int64_t d = int64_t(v - offset) * size;
  return int(d >= 0 ? d / shown : (d - shown + 1) / shown);
}

}  // namespace

Placement Fit(int sw, int sh, int aw, int ah) {
  Placement p;
  // 640x480 in 1920x1080 gives min(3, 2) = 2, so 1280x960 at (320, 60). In 600x480 k is 0, and
  // width limits: 600x450 at (0, 15).
  const int k = std::min(aw / sw, ah / sh);
  if (k >= 1) {
    p.width = sw * k;
    p.height = sh * k;
  } else if (int64_t(aw) * sh <= int64_t(ah) * sw) {
    p.width = aw;
    p.height = std::max(1, int(int64_t(sh) * aw / sw));
  } else {
    p.height = ah;
    p.width = std::max(1, int(int64_t(sw) * ah / sh));
  }
  p.x = (aw - p.width) / 2;
  p.y = (ah - p.height) / 2;
  return p;
}

bool SizeWindow(SDL_Window* window, int width, int height, const Settings& settings) {
  SDL_SetWindowSize(window, width * settings.scale, height * settings.scale);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  return settings.fullscreen && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool SwitchFullScreen(SDL_Window* window, bool fullscreen, const char* driver) {
  if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
    return !fullscreen;
  std::printf("%s: full screen switch refused: %s\n", driver, SDL_GetError());
  return fullscreen;
}

void MouseMapping::Start(SDL_Window* window, int width, int height) {
  // Drops an earlier registration, so a restart never leaves two watches mapping the same event
  // twice.
  Stop();
  window_id_ = SDL_GetWindowID(window);
  width_ = width;
  height_ = height;
  placement_ = Placement{0, 0, width, height};
  SDL_AddEventWatch(&MouseMapping::Map, this);
  started_ = true;
}

void MouseMapping::Stop() {
  if (started_) SDL_DelEventWatch(&MouseMapping::Map, this);
  started_ = false;
}

int MouseMapping::Map(void* self, SDL_Event* e) {
  const MouseMapping& m = *static_cast<const MouseMapping*>(self);
  const Placement& p = m.placement_;
  if (e->type == SDL_MOUSEMOTION && e->motion.windowID == m.window_id_) {
    e->motion.x = ToScreen(e->motion.x, p.x, p.width, m.width_);
    e->motion.y = ToScreen(e->motion.y, p.y, p.height, m.height_);
    // Relative motion is a distance, so it is scaled without subtracting the placement's offset.
    e->motion.xrel = int(int64_t(e->motion.xrel) * m.width_ / p.width);
    e->motion.yrel = int(int64_t(e->motion.yrel) * m.height_ / p.height);
  } else if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) &&
             e->button.windowID == m.window_id_) {
    e->button.x = ToScreen(e->button.x, p.x, p.width, m.width_);
    e->button.y = ToScreen(e->button.y, p.y, p.height, m.height_);
  }
  return 1;
}

}  // namespace kestal::driver
