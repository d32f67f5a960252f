// The headless screen the map benchmarks draw on: SDL's offscreen video and
// the standard32.so of the base directory (KESTAL_BASE, else the built one),
// made once.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/EngineConfig.h"
#include "platform/VideoDriver.h"

namespace kestal::bench {

inline bool HeadlessScreen(int width, int height) {
  static const bool ok = [&] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const char* base = std::getenv("KESTAL_BASE");
    if (chdir(base ? base : KESTAL_BASE_DIR) != 0 || SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    EngineConfig config;
    return window && LoadVideoDriver(window, config) && SetScreenSize(width, height);
  }();
  return ok;
}

}  // namespace kestal::bench
